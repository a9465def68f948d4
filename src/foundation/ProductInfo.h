#pragma once

#include <juce_core/juce_core.h>

// The product's identity texts. File names, folder names, the host parameter
// tree's type and the state blob's root tag are built from them, so changing
// one breaks stored patches, settings and host projects.
namespace vlmr::ProductInfo
{
inline const juce::String PRODUCT_NAME { "Brimvale" };
inline const juce::String COMPANY_PRODUCT_ID { "Velmora_Brimvale" };
inline const juce::String PATCH_EXTENSION { ".Brimvale" };
inline const juce::String PLUGIN_ID { "Brimvale_Plugin" };
inline const juce::String LOG_FILE_NAME { "Brimvale_logfile.txt" };
// The log file uses COMPANY_NAME, the data folders and the settings file
// COMPANY_FOLDER; they share a text but not a purpose.
inline const juce::String COMPANY_NAME { "Velmora" };
inline const juce::String PACK_SUFFIX { "_BrimvalePack" };
inline const juce::String COMPANY_URL { "https://velmora.audio" };
inline const juce::String COMPANY_FOLDER { "Velmora" };
} // namespace vlmr::ProductInfo
