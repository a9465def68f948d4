#include "editor/ExternalDrag.h"

namespace vlmr
{

namespace external_drag_cpp
{
bool is_kept_in_uri_path(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}
} // namespace external_drag_cpp

SystemFileDrag::SystemFileDrag(juce::Component& source_component) : source(&source_component) {}

bool SystemFileDrag::start_file_drag(const juce::File& file)
{
    // Without a component or a peer on screen, no drag can start.
    if (source == nullptr || source->getPeer() == nullptr)
        return false;
    return juce::DragAndDropContainer::performExternalDragDropOfFiles({ file_uri(file) }, true, source.getComponent());
}

juce::String file_uri(const juce::File& file)
{
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    juce::String uri("file://");
    for (const char* c = file.getFullPathName().toRawUTF8(); *c != 0; ++c)
    {
        if (external_drag_cpp::is_kept_in_uri_path(*c))
        {
            uri << *c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(*c);
        // Each byte of a multi-byte character is encoded on its own: a space (0x20) becomes %20,
        // and é (C3 A9) becomes %C3%A9.
        uri << '%' << hex_digits[byte >> 4] << hex_digits[byte & 0x0f];
    }
    return uri;
}

} // namespace vlmr
