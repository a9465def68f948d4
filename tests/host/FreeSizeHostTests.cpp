// A host that gives the plug-in's view whatever size its window frame has, as a DAW that lets the
// window manager size the frame does: it calls the view's onSize without asking the view's size
// check first. The framework's own host always asks, so this host talks to the bundle's factory,
// component, controller and view itself.

#include "host/EditorHostSupport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <cstring>
#include <map>
#include <memory>

namespace vlmr::test
{
namespace
{
using namespace Steinberg;

// The plug-in frame with the host's run loop: the plug-in's framework copy runs its message
// handling on this thread's loop through it.
class FreeFrame : public IPlugFrame, public Linux::IRunLoop
{
public:
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        {
            *obj = static_cast<Linux::IRunLoop*>(this);
            return kResultOk;
        }
        if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
        {
            *obj = static_cast<IPlugFrame*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // Lives on the test's stack for longer than the view.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // The host takes whatever the plug-in asks for; only the test sets other sizes.
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* size) override
    {
        ++resize_requests;
        return view->onSize(size);
    }

    ~FreeFrame()
    {
        for (const auto& [fd, handler] : handlers)
            juce::LinuxEventLoop::unregisterFdCallback(fd);
    }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handlers[fd] = handler;
        juce::LinuxEventLoop::registerFdCallback(fd, [handler](int ready) { handler->onFDIsSet(ready); });
        return kResultOk;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        for (auto entry = handlers.begin(); entry != handlers.end();)
        {
            if (entry->second != handler)
            {
                ++entry;
                continue;
            }
            juce::LinuxEventLoop::unregisterFdCallback(entry->first);
            entry = handlers.erase(entry);
        }
        return kResultOk;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        auto& timer = timers[handler];
        timer = std::make_unique<HandlerTimer>(handler);
        timer->startTimer(static_cast<int>(ms));
        return kResultOk;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        timers.erase(handler);
        return kResultOk;
    }

    int resize_requests = 0;

private:
    struct HandlerTimer : juce::Timer
    {
        explicit HandlerTimer(Linux::ITimerHandler* h) : handler(h) {}
        void timerCallback() override { handler->onTimer(); }
        Linux::ITimerHandler* handler;
    };
    std::map<Linux::ITimerHandler*, std::unique_ptr<HandlerTimer>> timers;
    std::map<Linux::FileDescriptor, Linux::IEventHandler*> handlers;
};

template <class Interface>
Interface* create(IPluginFactory& factory, const TUID cid, const TUID iid)
{
    void* made = nullptr;
    return factory.createInstance(cid, iid, &made) == kResultOk ? static_cast<Interface*>(made) : nullptr;
}

class FreeSizeHost : public EditorHostTest
{};

// Twice as wide as high, on the test's screen: the layout's aspect is 1.4.
constexpr int frame_width = 1260;
constexpr int frame_height = 600;

TEST_F(FreeSizeHost, AFrameOffTheLayoutsAspectShowsItUnstretchedInTheMiddle)
{
    juce::DynamicLibrary module;
    ASSERT_TRUE(module.open(PluginHost::bundle().getChildFile("Contents/x86_64-linux/Brimvale.so").getFullPathName()));
    using EntryProc = bool (*)(void*);
    using ExitProc = bool (*)();
    using FactoryProc = IPluginFactory* (*)();
    auto* module_entry = reinterpret_cast<EntryProc>(module.getFunction("ModuleEntry"));
    auto* module_exit = reinterpret_cast<ExitProc>(module.getFunction("ModuleExit"));
    auto* get_factory = reinterpret_cast<FactoryProc>(module.getFunction("GetPluginFactory"));
    ASSERT_TRUE(module_entry != nullptr && module_exit != nullptr && get_factory != nullptr);
    ASSERT_TRUE(module_entry(module.getNativeHandle()));
    auto* factory = get_factory();
    ASSERT_NE(factory, nullptr);

    PClassInfo info;
    ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
    auto* component = create<Vst::IComponent>(*factory, info.cid, Vst::IComponent::iid);
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(nullptr), kResultOk);
    TUID controller_cid;
    ASSERT_EQ(component->getControllerClassId(controller_cid), kResultOk);
    auto* controller = create<Vst::IEditController>(*factory, controller_cid, Vst::IEditController::iid);
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    Vst::IConnectionPoint* component_point = nullptr;
    Vst::IConnectionPoint* controller_point = nullptr;
    component->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&component_point));
    controller->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&controller_point));
    ASSERT_TRUE(component_point != nullptr && controller_point != nullptr);
    component_point->connect(controller_point);
    controller_point->connect(component_point);

    juce::Component window;
    window.setOpaque(true);
    window.setBounds(0, 0, frame_width, frame_height);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    pump_messages(200);

    FreeFrame frame;
    auto* view = controller->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(window.getWindowHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    pump_messages(500);

    // What the view would like for the frame, and then the frame's size all the same.
    ViewRect asked { 0, 0, frame_width, frame_height };
    ASSERT_EQ(view->checkSizeConstraint(&asked), kResultOk);
    EXPECT_NEAR(static_cast<double>(asked.getWidth()) / asked.getHeight(), 1.4, 0.005);
    frame.resize_requests = 0;
    ViewRect given { 0, 0, frame_width, frame_height };
    ASSERT_EQ(view->onSize(&given), kResultOk);
    pump_messages(1500);
    const auto screen = grab_screen();

    view->removed();
    view->setFrame(nullptr);
    view->release();
    pump_messages(100);
    component_point->disconnect(controller_point);
    controller_point->disconnect(component_point);
    component_point->release();
    controller_point->release();
    controller->terminate();
    controller->release();
    component->terminate();
    component->release();
    module_exit();
    window.removeFromDesktop();

    // The TRANSIENT's colour line (533 of the layout's 800 high, from 23 to 383 of its 1120 wide)
    // at the layout's size for the frame's height, in the middle; beside the layout only the panel
    // colour. Stretched to the frame, the line would run on where the panel colour must be.
    ASSERT_FALSE(screen.isNull());
    const double scale = frame_height / 800.0;
    const int left = (frame_width - juce::roundToInt(1120 * scale)) / 2;
    const auto line_colour_near = [&](int x) {
        for (int y = juce::roundToInt(526 * scale); y <= juce::roundToInt(540 * scale); ++y)
            if (screen.getPixelAt(x, y) == juce::Colour(0xfff4ff00))
                return true;
        return false;
    };
    EXPECT_TRUE(line_colour_near(left + juce::roundToInt(30 * scale)));
    EXPECT_TRUE(line_colour_near(left + juce::roundToInt(370 * scale)));
    EXPECT_FALSE(line_colour_near(left + juce::roundToInt(395 * scale)));
    for (const auto x : { 5, left - 5, frame_width - 5 })
        EXPECT_EQ(screen.getPixelAt(x, juce::roundToInt(533 * scale)), juce::Colour(0xff131313)) << x;
    // The view answers the host's size check; it does not fight the host's choice.
    EXPECT_EQ(frame.resize_requests, 0);
    expect_clean_log();
}

} // namespace
} // namespace vlmr::test
