/*
 * Checks two pieces used for dragging files out to the desktop. file_uri turns a path into a
 * percent-encoded file URI and is run over path and URI pairs. SystemFileDrag must refuse to start
 * when its source component has no window.
 */
#include "editor/ExternalDrag.h"

#include <gtest/gtest.h>

#include <memory>

namespace vlmr
{
namespace external_drag_tests_cpp
{

struct UriCase
{
    const char* path;
    const char* uri;
};

class FileUri : public testing::TestWithParam<UriCase>
{};

TEST_P(FileUri, EncodesEveryByteButUnreservedCharactersAndSlashes)
{
    // The path is read as UTF-8, so each multi-byte character becomes one character of the file
    // name, and the expected URI holds one %XX triple for each of its UTF-8 bytes.
    EXPECT_EQ(file_uri(juce::File(juce::CharPointer_UTF8(GetParam().path))), GetParam().uri);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FileUri,
    testing::Values(UriCase { "/home/u/.config/Velmora/Brimvale/Rendered Kicks/INIT_.wav",
                              "file:///home/u/.config/Velmora/Brimvale/Rendered%20Kicks/INIT_.wav" },
                    UriCase { "/k/A-z_0.9~", "file:///k/A-z_0.9~" },
                    UriCase { "/k/100%#?&+;'\"", "file:///k/100%25%23%3F%26%2B%3B%27%22" },
                    UriCase { "/k/Gr\xc3\xb6\xc3\x9f"
                              "e.wav",
                              "file:///k/Gr%C3%B6%C3%9Fe.wav" }));

TEST(SystemFileDrag, StartsNothingWithoutAWindowToDragFrom)
{
    auto source = std::make_unique<juce::Component>();
    // The component is never put on the desktop, so it has no window; resetting it afterwards
    // checks that the drag still answers false once its source is deleted.
    SystemFileDrag drag(*source);
    EXPECT_FALSE(drag.start_file_drag(juce::File("/tmp/INIT_.wav")));
    source.reset();
    EXPECT_FALSE(drag.start_file_drag(juce::File("/tmp/INIT_.wav")));
}

} // namespace external_drag_tests_cpp
} // namespace vlmr
