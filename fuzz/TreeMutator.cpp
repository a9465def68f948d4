#include "TreeMutator.h"

#include "foundation/XmlPrescan.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vlmr::fuzz
{

namespace tree_mutator_cpp
{
// Far beyond what a sensible state has, yet small enough for a quick run per input.
constexpr int max_edits = 64;
// Copies of copies would otherwise double the tree with every edit.
constexpr std::size_t max_nodes = 5000;
// Texts up to this long: far past every limit a name or path has, as a file may hold them.
constexpr int max_long_text = 4 << 20;
// And all the texts and blocks of a tree together: copies of nodes that carry long texts would
// otherwise make trees of gigabytes, which only take the fuzzer's time to write.
constexpr std::size_t max_tree_bytes = 8 << 20;

enum class Edit : std::uint8_t
{
    set_property,
    remove_property,
    remove_child,
    copy_node,
    add_node,
    move_child,
    retype_node,
    nest_chain,
    long_text,
    kMaxValue = long_text // the name FuzzedDataProvider::ConsumeEnum looks for
};

class Mutator
{
public:
    Mutator(const juce::ValueTree& valid_state, FuzzedDataProvider& input) : root(valid_state.createCopy()), in(input)
    {
        collect_names(root);
    }

    juce::ValueTree run()
    {
        for (int i = 0; i < max_edits && in.remaining_bytes() > 0; ++i)
            apply(in.ConsumeEnum<Edit>());
        return root;
    }

private:
    void collect_names(const juce::ValueTree& node)
    {
        types.addIfNotAlreadyThere(node.getType().toString());
        for (int i = 0; i < node.getNumProperties(); ++i)
            names.addIfNotAlreadyThere(node.getPropertyName(i).toString());
        for (const auto& child : node)
            collect_names(child);
    }

    // Every node in document order; index 0 is the root.
    std::vector<juce::ValueTree> nodes() const
    {
        std::vector<juce::ValueTree> all;
        add_with_descendants(root, all);
        return all;
    }

    static void add_with_descendants(const juce::ValueTree& node, std::vector<juce::ValueTree>& all)
    {
        all.push_back(node);
        for (const auto& child : node)
            add_with_descendants(child, all);
    }

    juce::ValueTree pick_node(bool allow_root)
    {
        const auto all = nodes();
        const auto first = allow_root ? 0u : 1u;
        if (all.size() <= first)
            return {};
        return all[in.ConsumeIntegralInRange<std::size_t>(first, all.size() - 1)];
    }

    juce::String pick(const juce::StringArray& list)
    {
        if (in.ConsumeBool())
            return list[in.ConsumeIntegralInRange<int>(0, list.size() - 1)];
        return make_text(24);
    }

    // Each byte as one character: the framework's own UTF-8 decoding trusts its input, and a
    // tree only ever holds text that was decoded already.
    juce::String make_text(std::size_t max_length)
    {
        juce::String text;
        for (const char byte : in.ConsumeRandomLengthString(max_length))
            if (byte != 0)
                text += juce::String::charToString(static_cast<juce::juce_wchar>(static_cast<unsigned char>(byte)));
        return text;
    }

    // A state only ever arrives as XML, so its names are XML names: letters, digits and
    // "_.-", not starting with a digit, dot or dash.
    juce::Identifier pick_identifier(const juce::StringArray& list)
    {
        auto name = pick(list).retainCharacters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-");
        if (name.isEmpty() || ! (juce::CharacterFunctions::isLetter(name[0]) || name[0] == '_'))
            name = "_" + name;
        return name;
    }

    static int depth_of(juce::ValueTree node)
    {
        int depth = 1;
        while ((node = node.getParent()).isValid())
            ++depth;
        return depth;
    }

    static std::size_t count_nodes(const juce::ValueTree& node)
    {
        std::size_t count = 1;
        for (const auto& child : node)
            count += count_nodes(child);
        return count;
    }

    // The bytes of the tree's texts and blocks, roughly as its XML would hold them. Every edit
    // asks this of the whole tree, so a text's size comes from its UTF-8 buffer in one strlen:
    // decoding it character by character through the coverage hooks took most of a run's time.
    static std::size_t count_bytes(const juce::ValueTree& node)
    {
        std::size_t bytes = 0;
        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto& value = node.getProperty(node.getPropertyName(i));
            if (const auto* block = value.getBinaryData())
                bytes += block->getSize();
            else if (value.isString())
                bytes += value.toString().getCharPointer().sizeInBytes() - 1;
        }
        for (const auto& child : node)
            bytes += count_bytes(child);
        return bytes;
    }

    // The values a state holds once it is read from XML: text (numbers among it, "nan" and
    // "inf" too), binary blocks (the "base64:" attributes) and what the parts write themselves,
    // whole and finite numbers and flags. A NaN double or an array cannot arrive from outside.
    juce::var make_value()
    {
        switch (in.ConsumeIntegralInRange<int>(0, 6))
        {
            case 0:
                return in.ConsumeIntegral<int>();
            case 1:
            {
                const auto number = in.ConsumeFloatingPoint<double>();
                return std::isfinite(number) ? number : 0.0;
            }
            case 2:
            {
                const char* const texts[] { "nan", "inf", "-inf", "1e999", "-0", "0x10", "" };
                return texts[in.ConsumeIntegralInRange<int>(0, 6)];
            }
            case 3:
                return in.ConsumeBool();
            case 4:
                return make_text(64);
            case 5:
            {
                const auto bytes = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 4096));
                return juce::var(juce::MemoryBlock(bytes.data(), bytes.size()));
            }
            default:
                return juce::String(in.ConsumeFloatingPoint<double>());
        }
    }

    void apply(Edit edit)
    {
        switch (edit)
        {
            case Edit::set_property:
                if (auto node = pick_node(true); node.isValid())
                    node.setProperty(pick_identifier(names), make_value(), nullptr);
                break;
            case Edit::remove_property:
                if (auto node = pick_node(true); node.isValid() && node.getNumProperties() > 0)
                    node.removeProperty(
                        node.getPropertyName(in.ConsumeIntegralInRange<int>(0, node.getNumProperties() - 1)), nullptr);
                break;
            case Edit::remove_child:
                if (auto node = pick_node(false); node.isValid())
                    node.getParent().removeChild(node, nullptr);
                break;
            case Edit::copy_node:
            {
                const auto source = pick_node(false);
                auto target = pick_node(true);
                if (source.isValid() && target.isValid() && count_nodes(root) + count_nodes(source) <= max_nodes &&
                    count_bytes(root) + count_bytes(source) <= max_tree_bytes)
                    target.appendChild(source.createCopy(), nullptr);
                break;
            }
            case Edit::add_node:
                if (auto parent = pick_node(true); parent.isValid())
                    parent.appendChild(juce::ValueTree(pick_identifier(types)), nullptr);
                break;
            case Edit::move_child:
                if (auto node = pick_node(true); node.isValid() && node.getNumChildren() > 1)
                {
                    const int last = node.getNumChildren() - 1;
                    node.moveChild(in.ConsumeIntegralInRange<int>(0, last), in.ConsumeIntegralInRange<int>(0, last),
                                   nullptr);
                }
                break;
            case Edit::nest_chain:
                // As deep as a state read from outside may be: the readers refuse anything deeper.
                if (auto node = pick_node(true); node.isValid())
                {
                    const int room = max_xml_depth - depth_of(node);
                    const int levels = room > 0 ? in.ConsumeIntegralInRange<int>(1, room) : 0;
                    for (int i = 0; i < levels && count_nodes(root) < max_nodes; ++i)
                    {
                        juce::ValueTree child(pick_identifier(types));
                        node.appendChild(child, nullptr);
                        node = child;
                    }
                }
                break;
            case Edit::long_text:
                if (auto node = pick_node(true); node.isValid())
                {
                    const auto room = max_tree_bytes - std::min(max_tree_bytes, count_bytes(root));
                    const auto pieces = static_cast<int>(std::min<std::size_t>(max_long_text, room) / 4);
                    node.setProperty(
                        pick_identifier(names),
                        juce::String::repeatedString(make_text(4), in.ConsumeIntegralInRange<int>(0, pieces)), nullptr);
                }
                break;
            case Edit::retype_node:
                if (auto node = pick_node(false); node.isValid())
                {
                    juce::ValueTree renamed(pick_identifier(types));
                    renamed.copyPropertiesAndChildrenFrom(node, nullptr);
                    auto parent = node.getParent();
                    const int index = parent.indexOf(node);
                    parent.removeChild(index, nullptr);
                    parent.addChild(renamed, index, nullptr);
                }
                break;
        }
    }

    juce::ValueTree root;
    FuzzedDataProvider& in;
    juce::StringArray names;
    juce::StringArray types;
};
} // namespace tree_mutator_cpp

juce::ValueTree mutate_tree(const juce::ValueTree& valid_state, const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    return tree_mutator_cpp::Mutator(valid_state, input).run();
}

} // namespace vlmr::fuzz
