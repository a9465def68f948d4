/*
 * Hands out one LookAndFeel while any shared handle exists: a function-local weak pointer finds
 * the live one, and each new one gets release as its deleter.
 */
#include "widgets/SharedLookAndFeel.h"

namespace vlmr
{
std::weak_ptr<LookAndFeel>& SharedLookAndFeel::current()
{
    static std::weak_ptr<LookAndFeel> instance;
    return instance;
}

SharedLookAndFeel::Handle SharedLookAndFeel::acquire()
{
    if (auto live = current().lock())
        return live;
    Handle created(new LookAndFeel(), &SharedLookAndFeel::release);
    current() = created;
    juce::LookAndFeel::setDefaultLookAndFeel(created.get());
    return created;
}

void SharedLookAndFeel::release(LookAndFeel* look_and_feel)
{
    // A menu window draws through the look-and-feel at every repaint.
    juce::PopupMenu::dismissAllActiveMenus();
    // Reset only while the default is still this instance, leaving any other installed default
    // alone.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == look_and_feel)
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    delete look_and_feel;
}
} // namespace vlmr
