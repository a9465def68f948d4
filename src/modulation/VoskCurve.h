#pragma once

#include "foundation/LockWithCounter.h"
#include "foundation/Logging.h"
#include "foundation/Receiver.h"
#include "foundation/SharedSlot.h"
#include "foundation/Signal.h"
#include "foundation/ValueTreeSignals.h"
#include "modulation/CurveEvaluator.h"
#include "state/TheState.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace vlmr
{

class VlmrUndoManager;

// The node types and properties of the point curves. Stored in every patch and
// host blob, so the texts never change.
namespace CurveIds
{
inline const juce::Identifier Gain_Curve { "Gain_Curve" };
inline const juce::Identifier Sat_Curve { "Sat_Curve" };
inline const juce::Identifier Pitch_Curve { "Pitch_Curve" };
inline const juce::Identifier Cutoff_Curve { "Cutoff_Curve" };
inline const juce::Identifier Reso_Curve { "Reso_Curve" };
inline const juce::Identifier Dirt_Curve { "Dirt_Curve" };
inline const juce::Identifier crv_pnt { "crv_pnt" };
inline const juce::Identifier t { "t" };
inline const juce::Identifier v { "v" };
} // namespace CurveIds

// A user-drawn breakpoint line over the kick's time, kept as a subtree of the
// state (so it is saved, loaded and undone with it) and republished as a sorted
// point array after every change of that subtree.
// Threads: the tree, the edits and `version` belong to the message thread. The
// audio thread only calls make_audio_evaluator, which adopts the newest array
// with a single try of the `points` slot's spin flag and copies its points into
// a fixed table; arrays are never changed after publication.
class VoskCurve : public TheState::Part, public Receiver, public Logging
{
public:
    using Point = CurvePoint;

    static constexpr float max_time = 1000.0f; // seconds
    // A hand-drawn curve has a few dozen points and an evaluator uses at most
    // 100; the bound keeps a corrupt patch from making every one of its points
    // republish an ever longer array while it loads.
    static constexpr int max_points = 1000;

    // t limited to 0..1000 s, v to -1..1; a NaN reads as 0, like a missing value.
    static Point make_point(float t, float v) noexcept;

    // Logs on the undo manager's instance channel (none without one).
    VoskCurve(const juce::Identifier& tree_type, juce::String label, std::shared_ptr<LockWithCounter> lock,
              VlmrUndoManager* undo_manager);
    ~VoskCurve() override;

    juce::ValueTree get_tree() override { return tree; }
    // Accepts a tree of this curve's type after mending it in place: children
    // that are not points, points past max_points and values that are not
    // finite or out of range are taken out or limited, with an error line.
    bool accept_tree(juce::ValueTree offered) override;

    // Opens the undo transaction that the following edits join.
    void begin_edit(const juce::String& name);
    // Ignored once the curve holds max_points points.
    void add_point(Point p);
    // i counts children in tree order; an index out of range changes nothing.
    void set_point(int i, Point p);
    void remove_point(int i);
    Point get_point(int i) const;

    // The newest published array, sorted by t; for message-thread readers.
    std::shared_ptr<const juce::Array<Point>> get_points() const;
    // Entry i of the newest array (sorted order); (0, 0) out of range.
    Point get_published_point(int i) const;
    int num_points() const;

    // For the kick renderer: the newest points with `level` added, limited to 0..1.
    CurveEvaluator make_evaluator(float level) const;
    // For the audio thread: never waits, never allocates; not limited.
    CurveEvaluator make_audio_evaluator(float level) noexcept;

    const juce::Identifier tree_type;
    const juce::String label;
    // One more at every publication; the waveform display polls it.
    int get_version() const noexcept { return version; }

private:
    void rebuild_points();
    void on_property_changed_in_tree(juce::ValueTree& changed, const juce::Identifier& property);
    void on_child_changed(juce::ValueTree& parent, juce::ValueTree& child);

    juce::ValueTree tree;
    const std::shared_ptr<LockWithCounter> lock;
    VlmrUndoManager* const undo_manager;
    ValueTreeSignals tree_signals { tree };
    int version = -1;

public:
    // After every publication; the synthesiser marks its kick dirty on it.
    Signal<> _on_points_changed;

private:
    SharedSlot<const juce::Array<Point>> points;

    JUCE_DECLARE_NON_COPYABLE(VoskCurve)
};

} // namespace vlmr
