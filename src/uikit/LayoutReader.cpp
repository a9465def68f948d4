/*
 * Builds a kit's components from layout text parsed once into records. A kit's section starts at a
 * level-1 NL line naming it and ends at a level-1 NL line naming another kit. Each record becomes,
 * tried in order, a special setting, a new layout, a named layout placed again, a new widget or an
 * existing component placed again. open_layouts holds one layout id per open level, its top the
 * parent of the next line; current_line and current_text let report_error quote the record being
 * processed.
 */
#include "uikit/LayoutReader.h"

#include "uikit/FramePainter.h"
#include "uikit/Layoutable.h"
#include "uikit/UiKit.h"

#include "BinaryData.h"

namespace vlmr
{
namespace layout_reader_cpp
{
// The embedded text is the resource built from the layout text file, named after the file
// that carries it into the build.
constexpr const char* embedded_name = "Layout_cpp";

bool is_plain_word(const juce::String& word)
{
    return word.isNotEmpty() && word.containsOnly("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");
}

// A node's attributes follow its id when the line names one ("VL=id"), else its word.
int first_attribute(const LineRecord& record)
{
    return record.tokens[2] == "=" ? 4 : 2;
}

// Sets one attribute from its text; false when the target has no attribute of that name and
// kind. Quoted values are strings, all others numbers ("1.2f" reads as 1.2, a word as 0).
bool set_attribute(Layoutable& target, const juce::String& key, const juce::String& value)
{
    if (value.startsWith("\""))
    {
        auto* member = target.find_string_attribute(key);
        if (member == nullptr)
            return false;
        *member = value.removeCharacters("\"");
        target.apply_attributes();
        return true;
    }
    auto* member = target.find_float_attribute(key);
    if (member == nullptr)
        return false;
    *member = (float)value.getDoubleValue();
    return true;
}
} // namespace layout_reader_cpp

LayoutReader::LayoutReader(const Layoutable* shell, int log_channel, NodeMakers node_makers)
    : LayoutReader(shell, log_channel, std::move(node_makers), embedded_definition())
{}

LayoutReader::LayoutReader(const Layoutable* shell, int log_channel, NodeMakers node_makers,
                           const juce::String& definition)
    : owner_shell(shell),
      makers(std::move(node_makers)),
      logging(log_channel)
{
    // Parse errors are reported here, each with its own line and text, before any build.
    std::vector<LayoutTextError> errors;
    records = parse_layout_text(definition, errors);
    for (auto& error : errors)
    {
        current_line = error.line;
        current_text = error.text;
        report_error(error.message);
    }
    logging.log("Read dynamic layout from binary description.");
}

LayoutReader::~LayoutReader() = default;

juce::String LayoutReader::embedded_definition()
{
    int size = 0;
    auto* data = BinaryData::getNamedResource(layout_reader_cpp::embedded_name, size);
    if (data == nullptr)
        return {};
    return juce::String::fromUTF8(data, size);
}

void LayoutReader::build_kit(UiKit& kit)
{
    kits.push_back(&kit);
    // Connected with this reader as receiver, so a kit that emits _on_dtor is dropped from kits.
    kit._on_dtor.connect(*this, [this, &kit] { remove_kit(kit); });
    build_definition(kit);
}

void LayoutReader::remove_kit(UiKit& kit)
{
    kits.erase(std::remove(kits.begin(), kits.end(), &kit), kits.end());
}

void LayoutReader::report_error(const juce::String& message) const
{
    logging.log("ERROR: while parsing dynamic layout <line " + juce::String(current_line) + " > " + message);
    logging.log("   '" + current_text + "'");
}

void LayoutReader::build_definition(UiKit& kit)
{
    kit._on_before_build.emit();
    kit.clear_layout_components();
    // Only the owner shell's own kit clears the debug flags, and before its records run, so its
    // FLAG lines set them again; other kits' builds leave them as they are.
    if (owner_shell != nullptr && kit.get_name() == owner_shell->id)
    {
        FramePainter::debug_outer_rect = false;
        FramePainter::debug_inner_rect = false;
    }
    build_records(kit);
    kit._on_built.emit();
}

void LayoutReader::build_records(UiKit& kit)
{
    auto opens_kit = [](const LineRecord& record) { return record.level() == 1 && record.word() == "NL"; };
    auto start = std::find_if(records.begin(), records.end(), [&](const LineRecord& record) {
        return opens_kit(record) && record.tokens[3] == kit.get_name();
    });
    if (start == records.end())
    {
        report_error("Did not found definition of '" + kit.get_name() + "'");
        return;
    }
    // Each build starts with no open layout, so the kit's own NL line becomes the root.
    open_layouts.clear();
    for (auto record = start; record != records.end(); ++record)
    {
        if (opens_kit(*record) && record->tokens[3] != kit.get_name())
            break;
        process_record(kit, *record);
    }
}

void LayoutReader::process_record(UiKit& kit, const LineRecord& record)
{
    current_line = record.line;
    current_text = record.text;
    if (record.level() == 1 && process_special(kit, record))
        return;
    // Layout makers win over NL and widget makers for the same word; only a line none of them
    // takes is treated as an existing component id.
    if (create_layout(kit, record) || place_named_layout(kit, record) || create_widget(kit, record))
        return;
    place_existing(kit, record);
}

bool LayoutReader::process_special(UiKit& kit, const LineRecord& record)
{
    auto word = record.word();
    if (word.equalsIgnoreCase("FLAG_OUTER_RECT"))
        FramePainter::debug_outer_rect = true;
    else if (word.equalsIgnoreCase("FLAG_INNER_RECT"))
        FramePainter::debug_inner_rect = true;
    else if (word.equalsIgnoreCase("ASPECT_RATIO"))
        kit.aspect_ratio = (float)record.tokens[2].getDoubleValue();
    else
        return false;
    return true;
}

juce::String LayoutReader::node_id(const LineRecord& record) const
{
    if (record.tokens[2] == "=")
        return record.tokens[3];
    return record.word() + "_" + juce::String(record.line) + "_";
}

bool LayoutReader::create_layout(UiKit& kit, const LineRecord& record)
{
    auto maker = makers.layouts.find(record.word());
    if (maker == makers.layouts.end())
        return false;
    auto layout = maker->second();
    auto id = node_id(record);
    // Closed before attaching, so the stack's top is this line's parent when the layout is placed.
    close_to_level(record.level());
    // Layouts are made anew by every build, even those the text names.
    attach(kit, id, std::move(layout), false);
    apply_parameters(kit.get_layoutable(id), record.tokens, layout_reader_cpp::first_attribute(record));
    return true;
}

bool LayoutReader::place_named_layout(UiKit& kit, const LineRecord& record)
{
    if (record.word() != "NL")
        return false;
    close_to_level(record.level());
    auto id = record.tokens[3];
    // No component is made: the line places the kit's existing entry of that name, and its
    // attributes start after the name.
    attach(kit, id, nullptr, false);
    if (kit.get(id) != nullptr)
        apply_parameters(kit.get_layoutable(id), record.tokens, 4);
    return true;
}

bool LayoutReader::create_widget(UiKit& kit, const LineRecord& record)
{
    auto maker = makers.widgets.find(record.word());
    if (maker == makers.widgets.end())
        return false;
    auto id = node_id(record);
    // Named widgets are marked explicit; unlike layouts they are never pushed, so they cannot
    // parent later lines.
    kit.add_from_layout(id, maker->second(), record.tokens[2] == "=");
    close_to_level(record.level());
    apply_parameters(kit.get_layoutable(id), record.tokens, layout_reader_cpp::first_attribute(record));
    place_under_parent(kit, id);
    return true;
}

bool LayoutReader::place_existing(UiKit& kit, const LineRecord& record)
{
    auto id = record.word();
    // A line that is no plain word returns false and is dropped without an error.
    if (! layout_reader_cpp::is_plain_word(id))
        return false;
    close_to_level(record.level());
    auto* existing = kit.get_layoutable(id);
    if (existing == nullptr)
        return true; // the kit has logged the unknown id; the line places nothing
    apply_parameters(existing, record.tokens, 2);
    place_under_parent(kit, id);
    return true;
}

void LayoutReader::close_to_level(int level)
{
    // Keeps level - 1 entries: a level-3 line leaves two open layouts with its parent on top, and
    // level 1 or less empties the stack.
    while (open_layouts.size() > juce::jmax(0, level - 1))
        open_layouts.remove(open_layouts.size() - 1);
}

void LayoutReader::attach(UiKit& kit, const juce::String& id, std::unique_ptr<juce::Component> component,
                          bool is_explicit)
{
    if (component != nullptr)
        kit.add_from_layout(id, std::move(component), is_explicit);
    // Without an open layout the node is a root and gets no parent.
    if (! open_layouts.isEmpty())
        place_under_parent(kit, id);
    // Pushed even when the kit lacks the id, so that the lines below stay at their level.
    open_layouts.add(id);
}

void LayoutReader::place_under_parent(UiKit& kit, const juce::String& id)
{
    // An unknown parent or child id leaves the tree unchanged.
    auto* parent = kit.get_layoutable(open_layouts[open_layouts.size() - 1]);
    auto* child = kit.get_component(id);
    if (parent != nullptr && child != nullptr)
        parent->add_child(*child, true);
}

void LayoutReader::apply_parameters(Layoutable* target, const juce::StringArray& tokens, int first)
{
    if (target == nullptr)
        return;
    // Reset first, so an attribute left out of the line takes its default rather than a value from
    // an earlier build.
    target->params = LayoutParams {};
    // Triples of key, "=", value; the middle token is not examined, so a stray word shifts
    // every later triple.
    for (int i = first; i < tokens.size(); i += 3)
        if (! layout_reader_cpp::set_attribute(*target, tokens[i], tokens[i + 2]))
            report_error("invalid parameter: '" + tokens[i] + "'");
    target->apply_attributes();
}
} // namespace vlmr
