/*
 * Keeps a breakpoint curve as a value tree of point children and republishes it as a time-sorted
 * array whenever a point's t or v, or the set of point children, changes. Edits go through
 * add_point, set_point and remove_point. Each one limits the values, takes the shared state lock
 * and passes the undo manager, so the tree change can be undone. The tree listeners then call
 * rebuild_points, which stores a fresh array in the points slot, bumps the version and emits
 * _on_points_changed. Message-thread readers take the latest array; the audio thread builds from
 * the slot's current one. accept_tree mends a loaded tree before it is adopted.
 */
#include "modulation/VoskCurve.h"

#include "state/VlmrUndoManager.h"

#include <cmath>

namespace vlmr
{

namespace vosk_curve_cpp
{
int channel_of(const VlmrUndoManager* undo_manager)
{
    // -1 gives the Logging base no instance channel.
    return undo_manager != nullptr ? undo_manager->get_channel() : -1;
}

VoskCurve::Point read_point(const juce::ValueTree& point)
{
    // A missing property converts to 0. make_point then limits both values, so a point read from
    // the tree always lies in 0..max_time and -1..1.
    return VoskCurve::make_point(static_cast<float>(static_cast<double>(point[CurveIds::t])),
                                 static_cast<float>(static_cast<double>(point[CurveIds::v])));
}

// Orders points by time; the framework's sorted insertion puts a point right
// after one with the same time.
struct ByTime
{
    static int compareElements(const VoskCurve::Point& a, const VoskCurve::Point& b) noexcept
    {
        // Only t is compared, so points with equal times keep their tree order: tree (2, 0.5), (1,
        // 0), (2, -1) sorts to (1, 0), (2, 0.5), (2, -1).
        return a.t < b.t ? -1 : (b.t < a.t ? 1 : 0);
    }
};

// Limits one stored property of a loaded point; a missing one stays missing.
// True when the stored value had to change.
bool mend_property(juce::ValueTree& point, const juce::Identifier& property, double lowest, double highest)
{
    // A missing property is left for read_point, which reads it as 0.
    if (! point.hasProperty(property))
        return false;
    const double value = point[property];
    // NaN and both infinities fail isfinite and fall through to the limiting below.
    if (std::isfinite(value) && value >= lowest && value <= highest)
        return false;
    // NaN becomes 0; anything else is clamped, e.g. t = 1500 becomes 1000 and v = -inf becomes -1.
    // Written without undo, since the mend is not an edit.
    point.setProperty(property, std::isnan(value) ? 0.0 : juce::jlimit(lowest, highest, value), nullptr);
    return true;
}
} // namespace vosk_curve_cpp

VoskCurve::Point VoskCurve::make_point(float t, float v) noexcept
{
    // Example: (-3, 2) becomes (0, 1); (NaN, 0.25) becomes (0, 0.25).
    return { std::isnan(t) ? 0.0f : juce::jlimit(0.0f, max_time, t),
             std::isnan(v) ? 0.0f : juce::jlimit(-1.0f, 1.0f, v) };
}

VoskCurve::VoskCurve(const juce::Identifier& type, juce::String curve_label,
                     std::shared_ptr<LockWithCounter> state_lock, VlmrUndoManager* undo)
    : TheState::Part(type),
      Logging(vosk_curve_cpp::channel_of(undo)),
      tree_type(type),
      label(std::move(curve_label)),
      tree(type),
      lock(std::move(state_lock)),
      undo_manager(undo)
{
    tree_signals._on_property_changed.connect(*this, &VoskCurve::on_property_changed_in_tree);
    tree_signals._on_child_added.connect(*this, &VoskCurve::on_child_changed);
    // The removal signal's index is dropped so that additions and removals share one handler.
    tree_signals._on_child_removed.connect(
        *this, [this](juce::ValueTree& parent, juce::ValueTree& child, int) { on_child_changed(parent, child); });
    // Publishes the empty tree at once, so the slot holds an array and version is 0 before any
    // reader asks.
    rebuild_points();
}

VoskCurve::~VoskCurve() = default;

bool VoskCurve::accept_tree(juce::ValueTree offered)
{
    // A tree of another type is refused untouched.
    if (! offered.hasType(tree_type))
        return false;

    int foreign = 0;
    // Walks backwards so that each removal shifts only children already checked.
    for (int i = offered.getNumChildren(); --i >= 0;)
        if (! offered.getChild(i).hasType(CurveIds::crv_pnt))
        {
            offered.removeChild(i, nullptr);
            ++foreign;
        }
    // Counted before trimming; trimming from the end keeps the first max_points in tree order,
    // e.g. 1003 points lose the last 3.
    const int surplus = juce::jmax(0, offered.getNumChildren() - max_points);
    while (offered.getNumChildren() > max_points)
        offered.removeChild(offered.getNumChildren() - 1, nullptr);
    int limited = 0;
    // `point` is a copy of the handle to the same shared node, so the mends land in the offered
    // tree.
    for (auto point : offered)
    {
        limited += vosk_curve_cpp::mend_property(point, CurveIds::t, 0.0, max_time) ? 1 : 0;
        limited += vosk_curve_cpp::mend_property(point, CurveIds::v, -1.0, 1.0) ? 1 : 0;
    }

    // One summary line per load. The tree is still accepted after mending.
    if (foreign + surplus + limited > 0)
        log_error("VoskCurve " + label + ": the loaded curve was mended: " + juce::String(foreign) +
                  " children that are no points removed, " + juce::String(surplus) + " points beyond " +
                  juce::String(max_points) + " dropped, " + juce::String(limited) +
                  " values that were not finite or out of range limited.");
    return true;
}

void VoskCurve::begin_edit(const juce::String& name)
{
    // Without an undo manager, edits still apply but join no transaction.
    if (undo_manager != nullptr)
        undo_manager->begin_transaction(name);
}

void VoskCurve::add_point(Point p)
{
    // The bound is checked against the tree's children, not the published array.
    if (tree.getNumChildren() >= max_points)
        return;
    p = make_point(p.t, p.v);
    // The new node is filled without undo while detached, so the append below is the only undoable
    // step and one undo removes the whole point.
    juce::ValueTree point(CurveIds::crv_pnt);
    point.setProperty(CurveIds::t, static_cast<double>(p.t), nullptr);
    point.setProperty(CurveIds::v, static_cast<double>(p.v), nullptr);
    const LockWithCounter::ScopedLock guard(*lock);
    tree.appendChild(point, undo_manager);
}

void VoskCurve::set_point(int i, Point p)
{
    // i is a tree index, which can differ from the sorted index used by get_published_point.
    if (! juce::isPositiveAndBelow(i, tree.getNumChildren()))
        return;
    p = make_point(p.t, p.v);
    auto point = tree.getChild(i);
    const LockWithCounter::ScopedLock guard(*lock);
    // t and v are two separate undoable property changes; both join the transaction opened by
    // begin_edit.
    point.setProperty(CurveIds::t, static_cast<double>(p.t), undo_manager);
    point.setProperty(CurveIds::v, static_cast<double>(p.v), undo_manager);
}

void VoskCurve::remove_point(int i)
{
    if (! juce::isPositiveAndBelow(i, tree.getNumChildren()))
        return;
    const LockWithCounter::ScopedLock guard(*lock);
    tree.removeChild(i, undo_manager);
}

VoskCurve::Point VoskCurve::get_point(int i) const
{
    // Reads the live tree in tree order; an index out of range yields (0, 0).
    return juce::isPositiveAndBelow(i, tree.getNumChildren()) ? vosk_curve_cpp::read_point(tree.getChild(i)) : Point {};
}

std::shared_ptr<const juce::Array<VoskCurve::Point>> VoskCurve::get_points() const
{
    return points.get_latest();
}

VoskCurve::Point VoskCurve::get_published_point(int i) const
{
    const auto latest = points.get_latest();
    // Indexes the sorted array, so this index can differ from the tree index used by get_point and
    // set_point.
    return juce::isPositiveAndBelow(i, latest->size()) ? latest->getUnchecked(i) : Point {};
}

int VoskCurve::num_points() const
{
    return points.get_latest()->size();
}

CurveEvaluator VoskCurve::make_evaluator(float level) const
{
    const auto latest = points.get_latest();
    CurveEvaluator evaluator;
    // The two builders differ only in get_latest versus get_current and in this last argument; the
    // header calls this one limited.
    evaluator.build(latest->begin(), latest->size(), level, true);
    return evaluator;
}

CurveEvaluator VoskCurve::make_audio_evaluator(float level) noexcept
{
    // Holding the array while building keeps it alive; the release pool, not
    // this thread, frees it later.
    const auto current = points.get_current();
    CurveEvaluator evaluator;
    // With no current array, the evaluator is built from zero points.
    if (current != nullptr)
        evaluator.build(current->begin(), current->size(), level, false);
    else
        evaluator.build(nullptr, 0, level, false);
    return evaluator;
}

void VoskCurve::rebuild_points()
{
    // A fresh array every time, because a published array is never changed.
    auto sorted = std::make_shared<juce::Array<Point>>();
    sorted->ensureStorageAllocated(tree.getNumChildren());
    vosk_curve_cpp::ByTime by_time;
    for (const auto& point : tree)
        sorted->addSorted(by_time, vosk_curve_cpp::read_point(point));
    points.store(std::move(sorted));
    // Starts at -1, so the constructor's publication makes it 0.
    ++version;
    _on_points_changed.emit();
}

void VoskCurve::on_property_changed_in_tree(juce::ValueTree& changed, const juce::Identifier& property)
{
    // Other properties, and t or v on nodes that are not direct children, do not republish.
    if ((property == CurveIds::t || property == CurveIds::v) && changed.getParent() == tree)
        rebuild_points();
}

void VoskCurve::on_child_changed(juce::ValueTree& parent, juce::ValueTree& child)
{
    // Children of other types (such as ones accept_tree would remove) do not republish.
    if (parent == tree && child.hasType(CurveIds::crv_pnt))
        rebuild_points();
}

} // namespace vlmr
