#include "foundation/SettingsFile.h"

#include "foundation/DataFolders.h"
#include "foundation/ProductInfo.h"

namespace vlmr
{

juce::File settings_file_location()
{
    const auto options = settings_file_options();
    return user_data_dir().getChildFile(options.applicationName + options.filenameSuffix);
}

juce::PropertiesFile::Options settings_file_options()
{
    juce::PropertiesFile::Options options;
    options.applicationName = ProductInfo::PRODUCT_NAME;
    options.filenameSuffix = ".settings";
    options.folderName = ProductInfo::COMPANY_FOLDER + juce::File::getSeparatorString() + ProductInfo::PRODUCT_NAME;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = true;
    options.doNotSave = false;
    // Other instances reload the file every second; a delayed save would let
    // them overwrite a change before it reached the disk.
    options.millisecondsBeforeSaving = 0;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

} // namespace vlmr
