/*
 * Tests how the plug-in reads and writes its state blob: a 4-byte magic, a 4-byte little-endian
 * text length, the XML text, then a closing zero byte. Local helpers build blobs by hand, and each
 * test hands one to `set_plugin_state_from_data` on a fresh `StateRig`. A refused blob must leave
 * the serialised state, undo history and log exactly as they were, apart from its own report. An
 * accepted one must carry its patch name, parts and parameters into the instance.
 */
#include "StateRig.h"

#include "foundation/ProductInfo.h"
#include "foundation/XmlPrescan.h"
#include "state/StateBlob.h"
#include "support/HostileInputs.h"
#include "support/LogLines.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vlmr::test
{
namespace state_blob_tests_cpp
{

// `writeInt` stores this little-endian, which is how the layout test reads the first four bytes
// back.
constexpr juce::uint32 blob_magic = 0x21324356;

// The length field defaults to the text's UTF-8 byte count; a case passes its own to make the
// header lie about the text.
juce::MemoryBlock make_blob(const juce::String& text, std::optional<juce::uint32> length = {},
                            juce::uint32 magic = blob_magic)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.writeInt(static_cast<int>(magic));
    // A `uint32` such as 0xffffffff is stored as the same bit pattern, so a signed reader sees -1.
    out.writeInt(static_cast<int>(length.value_or(static_cast<juce::uint32>(text.getNumBytesAsUTF8()))));
    out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
    // The closing zero is not counted in the length, giving 4 + 4 + length + 1 bytes in all.
    out.writeByte(0);
    out.flush();
    return block;
}

// A blob of raw text bytes, which need not be UTF-8.
juce::MemoryBlock make_raw_blob(const std::string& text)
{
    // No closing zero is written, so a text that stops partway through a character ends exactly at
    // the block's end.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.writeInt(static_cast<int>(blob_magic));
    out.writeInt(static_cast<int>(text.size()));
    out.write(text.data(), text.size());
    out.flush();
    return block;
}

// Reads bytes 4 to 7, so the blob must hold at least the 8-byte header.
juce::uint32 length_field(const juce::MemoryBlock& blob)
{
    return juce::ByteOrder::littleEndianInt(static_cast<const char*>(blob.getData()) + 4);
}

juce::String blob_text(const juce::MemoryBlock& blob)
{
    // Decodes exactly the counted bytes from offset 8, leaving out the closing zero.
    return juce::String::fromUTF8(static_cast<const char*>(blob.getData()) + 8, static_cast<int>(length_field(blob)));
}

// Accepted cases check for this patch name and for a single curve point at x 0.5.
const juce::String parts_xml =
    "<PARTS PATCH_NAME=\"From Blob\"><Gain_Curve level=\"0.25\"><crv_pnt x=\"0.5\"/></Gain_Curve></PARTS>";

// `make` derives a blob from a good one. `log_error` is wrapped by `error_line` before it is
// compared. An empty `user_error` means no message to the user is expected.
struct BlobCase
{
    const char* name;
    std::function<juce::MemoryBlock(const juce::MemoryBlock& good)> make;
    bool accepted;
    juce::String log_error;
    juce::String user_error;
};

// Each case starts from a blob that the plug-in itself wrote.
const std::vector<BlobCase>& blob_cases()
{
    static const std::vector<BlobCase> cases {
        { "empty", [](const auto&) { return juce::MemoryBlock(); }, false, "can't load plugin state as it is empty",
          "Can't load - invalid format!" },
        { "header only", [](const auto& good) { return juce::MemoryBlock(good.getData(), 8); }, false,
          "can't load plugin state as it is empty", "Can't load - invalid format!" },
        { "wrong magic",
          [](const auto& good) {
              auto bad = good;
              // Changes one byte of the magic and leaves the length and text intact, so only the
              // magic check can refuse it.
              static_cast<char*>(bad.getData())[2] = '3';
              return bad;
          },
          false, "can't load plugin state as it is empty", "Can't load - invalid format!" },
        { "zero length", [](const auto& good) { return make_blob(blob_text(good), 0u); }, false,
          "can't load plugin state as it is empty", "Can't load - invalid format!" },
        { "negative length", [](const auto& good) { return make_blob(blob_text(good), 0xffffffffu); }, false,
          "can't load plugin state as it is empty", "Can't load - invalid format!" },
        { "not XML", [](const auto&) { return make_blob("just some words"); }, false,
          "can't load plugin state as it is empty", "Can't load - invalid format!" },
        { "wrong root", [](const auto&) { return make_blob("<Other_Plugin>" + parts_xml + "</Other_Plugin>"); }, false,
          "con't load plugin state as it has wrong type - no tag 'Brimvale_Plugin'", "Can't load - invalid format" },
        { "no PARTS",
          [](const auto&) {
              // The root tag is right here, so this case expects its own log line and no message
              // to the user.
              return make_blob("<Brimvale_Plugin><PARAM id=\"master_gain\" value=\"2\"/></Brimvale_Plugin>");
          },
          false,
          "can't load plugin state as the format is incorrect.",
          {} },
        // A truncated file can end inside a character of a non-ASCII patch name; without the
        // closing zero the framework's parser used to read past the text.
        { "text ends inside a character",
          [](const auto&) { return make_raw_blob("<Brimvale_Plugin><PARTS PATCH_NAME=\"Kick \xe2\x82"); }, false,
          "can't load plugin state as it is empty", "Can't load - invalid format!" },
        { "broken character inside the text",
          [](const auto&) {
              return make_raw_blob("<Brimvale_Plugin><PARTS PATCH_NAME=\"Kick \xff\xc3\"/></Brimvale_Plugin>");
          },
          false, "can't load plugin state as it is empty", "Can't load - invalid format!" },
        { "characters beyond ASCII",
          [](const auto&) {
              // The escapes are wrapped as UTF-8 so that the `String` holds the intended
              // characters, which are placed in an attribute of the root.
              return make_blob(juce::String(juce::CharPointer_UTF8(
                                   "<Brimvale_Plugin note=\"B\xc3\xa4sse \xe2\x80\x93 \xf0\x9f\xa5\x81\">")) +
                               parts_xml + "</Brimvale_Plugin>");
          },
          true,
          {},
          {} },
        { "root in other letter case",
          [](const auto&) { return make_blob("<BRIMVALE_plugin>" + parts_xml + "</BRIMVALE_plugin>"); },
          true,
          {},
          {} },
        { "length beyond the block",
          [](const auto&) {
              const auto text = "<Brimvale_Plugin>" + parts_xml + "</Brimvale_Plugin>";
              // The header claims 1000 bytes more than follow, yet the blob is expected to load.
              return make_blob(text, static_cast<juce::uint32>(text.getNumBytesAsUTF8()) + 1000);
          },
          true,
          {},
          {} },
    };
    return cases;
}

TEST(StateBlob, EveryBlobIsAcceptedOrRefusedWithItsOwnReport)
{
    for (const auto& blob_case : blob_cases())
    {
        SCOPED_TRACE(blob_case.name);
        StateRig rig;
        rig.curve.add_point(0.1f);
        // `good` and `before` are separate serialisations of the same state; `before` is kept to
        // compare against after a refused load.
        const auto good = rig.blob();
        const auto before = rig.blob();
        const auto undo_steps = rig.undo.getUndoDescriptions();
        // Only log lines written from here on belong to this case.
        const auto log_start = rig.log.messages().size();

        const auto bad = blob_case.make(good);
        EXPECT_EQ(rig.state.set_plugin_state_from_data(bad.getData(), static_cast<int>(bad.getSize()), true, {}),
                  blob_case.accepted);

        auto lines = rig.log.messages();
        lines.removeRange(0, log_start);
        if (blob_case.accepted)
        {
            EXPECT_EQ(rig.state.get_patch_name(), "From Blob");
            ASSERT_EQ(rig.curve.tree.getNumChildren(), 1);
            // A single point at 0.5 shows the rig's own point at 0.1 was replaced, not merged.
            EXPECT_EQ(static_cast<float>(rig.curve.tree.getChild(0)["x"]), 0.5f);
            EXPECT_TRUE(rig.messages.isEmpty());
            EXPECT_FALSE(lines.joinIntoString("\n").contains("ERROR"));
            continue;
        }

        // The refusal must write exactly one line, the expected error.
        EXPECT_EQ(lines, juce::StringArray(error_line(blob_case.log_error)));
        EXPECT_EQ(rig.messages, blob_case.user_error.isEmpty() ? juce::StringArray()
                                                               : juce::StringArray("error: " + blob_case.user_error));
        // Beyond the bytes, the undo list must not have gained a step.
        EXPECT_EQ(rig.blob(), before) << "a refused blob must leave the state as it was";
        EXPECT_EQ(rig.undo.getUndoDescriptions(), undo_steps);
    }
}

// Nesting, texts and counts far beyond any real state, and samples' data that lies about its size.
// The parser behind the reader recursed once per level and overflowed the stack at a few tens of
// thousands; the name cleaning walked the whole text; the framework's reader allocated whatever a
// sample's byte count claimed and threw on a negative one. A refused blob leaves the instance as
// it was; an accepted one has its name cut.
TEST(StateBlob, HostileBlobsAreRefusedBeforeParsingOrLoadedWithTheirNameCut)
{
    // An empty `loaded_name` means the blob must be refused.
    struct Case
    {
        const char* what;
        juce::String text;
        juce::String loaded_name; // empty: refused
    };
    // The depth limit is exact: two levels below `max_xml_depth` loads, one below is refused. In
    // "a sample's data", 3 is the byte count and four base64 characters carry three bytes, so the
    // claim matches the data; the next two cases break that match.
    const Case cases[] {
        { "nested to the limit", deeply_nested_state(max_xml_depth - 2), "Deep" },
        { "one level too deep", deeply_nested_state(max_xml_depth - 1), {} },
        { "a thousand levels", deeply_nested_state(1000), {} },
        { "two hundred thousand levels", deeply_nested_state(200000), {} },
        { "entities of its own", "<!DOCTYPE d [<!ENTITY e \"<n><n>\">]>" + deeply_nested_state(1), {} },
        { "a name of 4 MiB", state_with_long_name(4 << 20), juce::String::repeatedString("k", 40) },
        { "a name of a million escapes",
          "<Brimvale_Plugin><PARTS PATCH_NAME=\"" + juce::String::repeatedString("&lt;", 1 << 20) +
              "\"/></Brimvale_Plugin>",
          {} },
        { "a million elements", state_with_parts_holding(juce::String::repeatedString("<n/>", 1 << 20)), {} },
        { "a thousand attributes",
          state_with_parts_holding("<n" + juce::String::repeatedString(" a=\"\"", 1000) + "/>"),
          {} },
        { "a sample's data", state_with_parts_holding("<w base64:d=\"3.AAAA\"/>"), "Deep" },
        { "a sample's data claiming more than it holds",
          state_with_parts_holding("<w base64:d=\"2000000000.AAAA\"/>"),
          {} },
        { "a sample's data of a negative size", state_with_parts_holding("<w base64:d=\"-1.AAAA\"/>"), {} },
        { "a sample's data twice under one name",
          state_with_parts_holding("<w base64:d=\"3.AAAA\" base64:d=\"3.AAAA\"/>"),
          {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        StateRig rig;
        const auto before = rig.blob();
        const auto blob = blob_of(c.text);

        const bool accepted =
            rig.state.set_plugin_state_from_data(blob.getData(), static_cast<int>(blob.getSize()), true, {});

        // Acceptance is judged only by whether a name is expected.
        EXPECT_EQ(accepted, c.loaded_name.isNotEmpty());
        if (accepted)
        {
            EXPECT_EQ(rig.state.get_patch_name(), c.loaded_name);
            continue;
        }
        // Every refusal in this list gives the user the same message, unlike the per-case messages
        // of the first test.
        EXPECT_EQ(rig.messages, juce::StringArray("error: Can't load - invalid format!"));
        EXPECT_EQ(rig.blob(), before);
    }
}

TEST(StateBlob, IsOneLineOfXmlBetweenTheHeaderAndAClosingZero)
{
    StateRig rig;
    // A name set before saving, so the `PARTS` attribute can be checked.
    rig.state.set_patch_name("Layout", false);
    const auto blob = rig.blob();
    const auto* bytes = static_cast<const char*>(blob.getData());

    // More than 9 bytes means at least one byte of text after the header and before the closing
    // zero.
    ASSERT_GT(blob.getSize(), 9u);
    EXPECT_EQ(juce::String(bytes, 4), "VC2!");
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes), blob_magic);
    // Magic, length and closing zero account for the 9 bytes not counted.
    EXPECT_EQ(length_field(blob), blob.getSize() - 9);
    EXPECT_EQ(bytes[blob.getSize() - 1], 0);

    const auto text = blob_text(blob);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    // Either character fails the check, so the text must be free of both line endings.
    EXPECT_FALSE(text.containsAnyOf("\r\n"));

    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), ProductInfo::PLUGIN_ID);
    EXPECT_EQ(xml->getNumAttributes(), 0);
    EXPECT_EQ(xml->getChildByName("PARAM")->getStringAttribute("id"), "clip_on");
    const auto* parts = xml->getChildByName("PARTS");
    ASSERT_NE(parts, nullptr);
    // `PARTS` must come after every `PARAM`.
    EXPECT_EQ(parts, xml->getChildElement(xml->getNumChildElements() - 1));
    EXPECT_EQ(parts->getStringAttribute("PATCH_NAME"), "Layout");
    EXPECT_TRUE(parts->hasAttribute("object_id"));
    EXPECT_EQ(parts->getChildElement(0)->getTagName(), "Gain_Curve");
    EXPECT_EQ(parts->getChildElement(1)->getTagName(), "WAVE_1");
}

TEST(StateBlob, RoundTripIntoAFreshInstanceKeepsEverythingButThePatchFile)
{
    StateRig source;
    source.curve.add_point(0.1f);
    source.curve.add_point(0.7f);
    source.wave.tree.setProperty("level", 0.9, nullptr);
    // Binary data containing a zero byte, to show it is not cut short at that byte.
    source.wave.tree.appendChild(
        juce::ValueTree("wave_src")
            .setProperty("wave_data", juce::var(juce::MemoryBlock("\x01\x02\x00\x7f", 4)), nullptr),
        nullptr);
    source.set_host_value("master_gain", 2.0f);
    source.set_host_value("clip_on", 0.0f);
    source.state.set_patch_name("Deep Kick", false);
    source.state.set_patch_filename("/patches/Deep Kick.Brimvale");
    const auto blob = source.blob();

    StateRig target;
    // Set away from its default, so the load must put it back.
    target.set_host_value("velocity_on", 1.0f);
    ASSERT_TRUE(target.state.set_plugin_state_from_data(blob.getData(), static_cast<int>(blob.getSize()), true, {}));

    EXPECT_TRUE(target.curve.tree.isEquivalentTo(source.curve.tree));
    EXPECT_TRUE(target.wave.tree.isEquivalentTo(source.wave.tree));
    EXPECT_EQ(target.wave.tree.getChild(0)["wave_data"].getBinaryData()->getSize(), 4u);
    EXPECT_FLOAT_EQ(target.host_value("master_gain"), 2.0f);
    EXPECT_FLOAT_EQ(target.host_value("clip_on"), 0.0f);
    EXPECT_FLOAT_EQ(target.host_value("velocity_on"), 0.0f) << "a parameter the blob holds at its default";
    EXPECT_EQ(target.state.get_patch_name(), "Deep Kick");
    // The patch file path is not carried across instances.
    EXPECT_EQ(target.state.get_patch_filename(), "");

    // Dirtiness settles after a delay, so the message loop runs first.
    pump_messages(600);
    EXPECT_FALSE(target.state.is_dirty());
}

} // namespace state_blob_tests_cpp
} // namespace vlmr::test
