// Draws the bitmaps and writes the short sample of the embedded resources into one folder:
//     brimvale_make_images <output folder> <Barlow .ttf file>
// The font is the file that the library embeds as barlowreg_ttf. The output names are those
// that resources/CMakeLists.txt embeds (the embedded name is the file name with '.' as '_').
#include "Artwork.h"
#include "NoiseBurst.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <iostream>

namespace vlmr::make_images_cpp
{
bool write_png(const juce::File& file, const juce::Image& image)
{
    // Fails early on an invalid image, such as one of zero size. The old file is deleted because a
    // FileOutputStream would append to it.
    if (! image.isValid() || ! file.deleteFile())
        return false;
    juce::FileOutputStream stream(file);
    if (! stream.openedOk())
        return false;
    juce::PNGImageFormat png;
    if (! png.writeImageToStream(image, stream))
        return false;
    // Flushing first lets a failed buffered write show up in the status checked next.
    stream.flush();
    return stream.getStatus().wasOk();
}

juce::Typeface::Ptr load_font(const juce::File& file, juce::MemoryBlock& bytes)
{
    if (! file.loadFileAsData(bytes) || bytes.isEmpty())
        return nullptr;
    // The bytes belong to the caller, and main keeps them alive until it returns, for as long as
    // the typeface is in use.
    return juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
}
} // namespace vlmr::make_images_cpp

int main(int argc, char** argv)
{
    // Exit status 2 means wrong usage, 1 means a failed step and 0 means success.
    if (argc != 3)
    {
        std::cerr << "usage: brimvale_make_images <output folder> <font file>\n";
        return 2;
    }
    // Sets up JUCE's runtime, which the drawing needs, before any font or image is made. Relative
    // paths are taken from the working folder.
    const juce::ScopedJuceInitialiser_GUI juce_runtime;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1]));
    const auto font_file = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[2]));

    juce::MemoryBlock font_bytes;
    const auto font = vlmr::make_images_cpp::load_font(font_file, font_bytes);
    if (font == nullptr)
    {
        std::cerr << "brimvale_make_images: cannot load the font " << font_file.getFullPathName() << "\n";
        return 1;
    }
    if (! folder.createDirectory())
    {
        std::cerr << "brimvale_make_images: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    using vlmr::images::ButtonIcon;
    // Each entry pairs an output name with a lambda. Every bitmap is drawn only when its turn
    // comes, so no more than one image is held at a time.
    const std::pair<const char*, std::function<juce::Image()>> bitmaps[] = {
        { "vlmr_logo.png", [&] { return vlmr::images::draw_maker_logo(font); } },
        { "kavro_logo.png", [&] { return vlmr::images::draw_brand_logo(font); } },
        { "vosk_logo.png", [] { return vlmr::images::draw_product_logo(); } },
        { "vosk_text.png", [&] { return vlmr::images::draw_product_text(font); } },
        { "Import.png", [&] { return vlmr::images::draw_action_button(font, "IMPORT", ButtonIcon::import_file); } },
        { "Export.png", [&] { return vlmr::images::draw_action_button(font, "EXPORT", ButtonIcon::export_file); } },
        { "Save_As.png", [&] { return vlmr::images::draw_action_button(font, "SAVE AS", ButtonIcon::save_as); } },
    };
    for (const auto& [name, draw] : bitmaps)
    {
        const auto file = folder.getChildFile(name);
        // The loop stops at the first failure; files already written stay in the folder.
        if (! vlmr::make_images_cpp::write_png(file, draw()))
        {
            std::cerr << "brimvale_make_images: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    const auto sample = folder.getChildFile("wn_short.aif");
    if (! vlmr::images::write_aiff(sample, vlmr::images::make_noise_burst()))
    {
        std::cerr << "brimvale_make_images: cannot write " << sample.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "Wrote the embedded images and sample into " << folder.getFullPathName() << "\n";
    return 0;
}
