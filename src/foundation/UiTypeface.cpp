/*
 * Builds the editor's typeface from the embedded regular font data instead of a system font.
 */
#include "foundation/UiTypeface.h"

#include "BinaryData.h"

namespace vlmr
{

juce::Typeface::Ptr create_ui_typeface()
{
    return juce::Typeface::createSystemTypefaceFor(BinaryData::barlowreg_ttf, (size_t)BinaryData::barlowreg_ttfSize);
}

} // namespace vlmr
