#pragma once

#include "foundation/Logging.h"
#include "foundation/Receiver.h"
#include "uikit/LayoutRecord.h"
#include "uikit/NodeMakers.h"

#include <vector>

namespace vlmr
{
class Layoutable;
class UiKit;

// Turns the layout text into component trees: it reads and preprocesses the whole text once,
// when constructed, and then builds (and rebuilds) the section of each kit it is given, making
// layouts and widgets through its node makers, registering them in the kit, placing them under
// their parent layout and applying the attributes of their line. Faults in the text are logged
// as "ERROR: while parsing dynamic layout <line N > ..." and never stop a build. The reader does
// not own its kits; a kit that dies leaves its list. Message thread only.
class LayoutReader : public virtual Receiver
{
public:
    // owner_shell is the editor's own Layoutable, whose id names the kit whose rebuild clears
    // the debug outlines (null in tests). Errors are logged on log_channel (-1: process level).
    // Reads the embedded layout text.
    LayoutReader(const Layoutable* owner_shell, int log_channel, NodeMakers makers);
    // As above, from the given text in place of the embedded one.
    LayoutReader(const Layoutable* owner_shell, int log_channel, NodeMakers makers, const juce::String& definition);
    ~LayoutReader() override;

    // Remembers the kit until it is destroyed and builds its section of the text.
    void build_kit(UiKit& kit);
    void remove_kit(UiKit& kit);
    // Builds or rebuilds the kit's tree: what the last build made is destroyed, except widgets
    // with explicit ids and components registered by code, which are placed again.
    void build_definition(UiKit& kit);

    // Logs message with the line being processed, as two lines.
    void report_error(const juce::String& message) const;

    const std::vector<LineRecord>& get_records() const noexcept { return records; }
    const std::vector<UiKit*>& get_kits() const noexcept { return kits; }

    // The layout text compiled into the program.
    static juce::String embedded_definition();

private:
    LayoutReader(const Layoutable* owner_shell, int log_channel, NodeMakers makers, const juce::String& definition,
                 bool log_read);

    void build_records(UiKit& kit);
    void process_record(UiKit& kit, const LineRecord& record);
    bool process_special(UiKit& kit, const LineRecord& record);
    bool create_layout(UiKit& kit, const LineRecord& record);
    bool place_named_layout(UiKit& kit, const LineRecord& record);
    bool create_widget(UiKit& kit, const LineRecord& record);
    bool place_existing(UiKit& kit, const LineRecord& record);
    void close_to_level(int level);
    void attach(UiKit& kit, const juce::String& id, std::unique_ptr<juce::Component> component, bool is_explicit);
    void place_under_parent(UiKit& kit, const juce::String& id);
    void apply_parameters(Layoutable* target, const juce::StringArray& tokens, int first);
    juce::String node_id(const LineRecord& record) const;

    const Layoutable* const owner_shell;
    const NodeMakers makers;
    Logging logging;
    std::vector<LineRecord> records;
    juce::StringArray open_layouts;
    int current_line = 0;
    juce::String current_text;
    std::vector<UiKit*> kits;

    JUCE_DECLARE_NON_COPYABLE(LayoutReader)
};
} // namespace vlmr
