/*
 * A layout that turns into a drop zone while an accepted file drag hovers over it. On entering,
 * begin_drop hides the visible children and remembers them, and paint then draws the coloured
 * overlay with its text instead of the base layout. A drop hands the paths to on_files_dropped,
 * and that or an exit calls end_drop, which shows the remembered children again and returns
 * painting to the base.
 */
#include "editor/FileDropLayout.h"

namespace vlmr
{
namespace file_drop_layout_cpp
{
// Below this the overlay text would not be drawn at all.
constexpr float min_text_height = 2.0f;
} // namespace file_drop_layout_cpp

template <class Base>
FileDropLayout<Base>::FileDropLayout(const LayoutParams& initial_params) : Base(initial_params)
{
    // These names let the layout text set the overlay's colours, text and sizes on this layout.
    this->add_string_attribute("drop_zone_clr", drop_zone_clr.name);
    this->add_string_attribute("text_clr", text_clr.name);
    this->add_string_attribute("text", text);
    this->add_float_attribute("text_h", text_h);
    this->add_float_attribute("n_lines", n_lines);
}

template <class Base>
bool FileDropLayout<Base>::isInterestedInFileDrag(const Paths& paths)
{
    // Without an interest test nothing is accepted, so enter, exit and drop all do nothing.
    return is_interested != nullptr && is_interested(paths);
}

template <class Base>
void FileDropLayout<Base>::fileDragEnter(const Paths& paths, int, int)
{
    if (isInterestedInFileDrag(paths))
        begin_drop();
}

template <class Base>
void FileDropLayout<Base>::fileDragExit(const Paths& paths)
{
    if (isInterestedInFileDrag(paths))
        end_drop();
}

template <class Base>
void FileDropLayout<Base>::filesDropped(const Paths& paths, int, int)
{
    if (! isInterestedInFileDrag(paths) || on_files_dropped == nullptr)
        return;
    // The drop callback may destroy this layout; the check below then skips end_drop on a deleted
    // object.
    const juce::Component::SafePointer<juce::Component> self(this);
    on_files_dropped(paths);
    if (self != nullptr)
        end_drop();
}

template <class Base>
void FileDropLayout<Base>::begin_drop()
{
    // A second enter during a drop collects nothing new, so the first list of hidden children
    // stays as it was.
    if (! drop_active)
    {
        // Invisible children are not remembered, so end_drop leaves them hidden.
        for (auto* child : this->getChildren())
            if (child->isVisible())
                hidden_children.emplace_back(child);
        for (auto& child : hidden_children)
            child->setVisible(false);
    }
    drop_active = true;
    this->repaint();
}

template <class Base>
void FileDropLayout<Base>::end_drop()
{
    for (auto& child : hidden_children)
        if (child != nullptr)
            child->setVisible(true);
    hidden_children.clear();
    drop_active = false;
    this->repaint();
}

template <class Base>
float FileDropLayout<Base>::overlay_text_height() const
{
    // Example: a 50-pixel-high layout with text_h 0.8 gives 40; a 2-pixel-high one gives 1.6,
    // raised to 2.
    return std::max(file_drop_layout_cpp::min_text_height, static_cast<float>(this->getHeight()) * text_h);
}

template <class Base>
void FileDropLayout<Base>::paint(juce::Graphics& g)
{
    if (! drop_active)
    {
        Base::paint(g);
        return;
    }
    g.fillAll(drop_zone_clr.colour());
    g.setColour(text_clr.colour());
    g.setFont(font.withHeight(overlay_text_height()));
    // n_lines is cut to a whole number here, so 1.9 allows a single line.
    g.drawFittedText(text, this->getLocalBounds(), juce::Justification::centred, static_cast<int>(n_lines), 0.0f);
}

// The only instantiation made; the header's extern declaration stops other files from building
// their own.
template class FileDropLayout<V_Layout>;
} // namespace vlmr
