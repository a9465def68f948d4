#pragma once

#include "modulation/CurveTable.h"
#include "modulation/IModSrc.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>
#include <memory>

namespace vlmr
{

class Synth;

// The table of modulation source types: for each type of source tree its default tree and the
// function that builds a live source from such a tree.
// Threads: filled while the model is built; used on the message thread only; no lock.
class ModSrcRegistry
{
public:
    // (source tree, its object_id, the synthesiser) -> a new source
    using Creator = std::function<std::unique_ptr<IModSrc>(const juce::ValueTree&, const juce::String&, Synth&)>;

    struct Entry
    {
        juce::ValueTree default_tree;
        Creator creator;
    };

    // A later registration of the same type replaces the earlier one.
    void register_type(juce::ValueTree default_tree, Creator creator);

    bool is_registered(const juce::String& type) const;
    // Gives the tree exactly the DYN_PARAM children of its type's default tree; false, and the
    // tree untouched, for an unregistered type.
    bool complete_tree(juce::ValueTree tree) const;
    // A copy of the type's default tree with fresh object_ids throughout; an invalid tree for
    // an unregistered type.
    juce::ValueTree make_default_tree(const juce::String& type) const;
    // A live source for the tree, already told it was created; empty for an unregistered type.
    std::shared_ptr<IModSrc> create(const juce::ValueTree& tree, Synth& synth) const;

private:
    const Entry* find(const juce::String& type) const;

    std::map<juce::String, Entry> entries;
};

// Fresh random object_ids for the tree and every node below it, without undo.
void assign_new_object_ids(juce::ValueTree tree);

// MAIN_ADSR: the main envelope source with its seven settings A, D, S, R, ratio_a, ratio_dr and
// adsr_amt.
void register_main_adsr_src(ModSrcRegistry& registry);
// VOSK_CURVE: a source that plays one of the model's curves. The table must outlive every
// source the registry creates.
void register_curve_src(ModSrcRegistry& registry, const CurveTable& curves);

} // namespace vlmr
