/*
 * Hosts the plug-in's editor directly through the VST3 SDK instead of through JUCE's hosting
 * layer. ViewSession loads the module and calls its entry. It creates the factory's first class as
 * the component and makes the controller from the class id the component names. It connects both
 * connection points both ways, shows a host window and attaches the view to that window's X11
 * handle. FreeFrame is the view's frame: it answers the run-loop query, so the plug-in's
 * file-descriptor handlers and timers run on JUCE's Linux event loop, and it grants and counts
 * resize requests. RawViewHost forwards to a ViewSession it owns.
 */
#include "host/RawViewHost.h"

#include "host/PluginHost.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <map>

namespace vlmr::test
{
namespace raw_view_host_cpp
{
// The VST3 SDK's names this file speaks in.
namespace Linux = Steinberg::Linux;
namespace Vst = Steinberg::Vst;
using Steinberg::FUnknown;
using Steinberg::IPlugFrame;
using Steinberg::IPluginFactory;
using Steinberg::IPlugView;
using Steinberg::kNoInterface;
using Steinberg::kPlatformTypeX11EmbedWindowID;
using Steinberg::kResultOk;
using Steinberg::PClassInfo;
using Steinberg::tresult;
using Steinberg::TUID;
using Steinberg::uint32;
using Steinberg::ViewRect;
using Steinberg::FUnknownPrivate::iidEqual;

// The plug-in frame with the host's run loop: the plug-in's framework copy runs its message
// handling on this thread's loop through it. A resize the view asks for is granted, and the host
// window follows it.
class FreeFrame : public IPlugFrame, public Linux::IRunLoop
{
public:
    // Only a reference is kept; ViewSession declares host_window before frame, so the window
    // exists when the frame is built.
    explicit FreeFrame(juce::Component& host_window) : window(host_window) {}

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        // The run-loop interface is answered first. IPlugFrame and FUnknown both return the same
        // IPlugFrame base pointer, and any other id clears obj.
        if (iidEqual(iid, Linux::IRunLoop::iid))
        {
            *obj = static_cast<Linux::IRunLoop*>(this);
            return kResultOk;
        }
        if (iidEqual(iid, IPlugFrame::iid) || iidEqual(iid, FUnknown::iid))
        {
            *obj = static_cast<IPlugFrame*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // Lives in the host for longer than the view.
    uint32 PLUGIN_API addRef() override { return 1; }
    // No reference count is kept: the frame's lifetime is that of its ViewSession member, and the
    // plug-in never deletes it.
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* size) override
    {
        ++resize_requests;
        // Only the requested width and height are kept; the origin is always zero.
        last_request = { 0, 0, size->getWidth(), size->getHeight() };
        window.setSize(size->getWidth(), size->getHeight());
        // The window is sized before the view is told its new size, and the view's answer goes
        // back to the caller.
        return view->onSize(size);
    }

    // Every descriptor still registered is removed from the event loop, so no callback into a
    // plug-in handler outlives the frame. The timers stop when the map destroys them.
    ~FreeFrame()
    {
        for (const auto& [fd, handler] : handlers)
            juce::LinuxEventLoop::unregisterFdCallback(fd);
    }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        // One handler per descriptor: registering the same descriptor again replaces the map
        // entry.
        handlers[fd] = handler;
        juce::LinuxEventLoop::registerFdCallback(fd, [handler](int ready) { handler->onFDIsSet(ready); });
        return kResultOk;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        // All entries for this handler are removed, since one handler may watch several
        // descriptors. erase returns the following entry, so the iterator only advances on entries
        // that are kept.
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
        // Registering the same handler again replaces its timer; the old juce::Timer stops when it
        // is destroyed.
        timer = std::make_unique<HandlerTimer>(handler);
        timer->startTimer(static_cast<int>(ms));
        return kResultOk;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        // Erasing destroys the HandlerTimer, which stops its timer.
        timers.erase(handler);
        return kResultOk;
    }

    int resize_requests = 0;
    juce::Rectangle<int> last_request;

private:
    struct HandlerTimer : juce::Timer
    {
        explicit HandlerTimer(Linux::ITimerHandler* h) : handler(h) {}
        // Runs on the message thread, called by JUCE's timer.
        void timerCallback() override { handler->onTimer(); }
        Linux::ITimerHandler* handler;
    };
    juce::Component& window;
    std::map<Linux::ITimerHandler*, std::unique_ptr<HandlerTimer>> timers;
    std::map<Linux::FileDescriptor, Linux::IEventHandler*> handlers;
};

template <class Interface>
Interface* create(IPluginFactory& factory, const TUID cid, const TUID iid)
{
    void* made = nullptr;
    // The factory returns the object through a void pointer; any result other than kResultOk gives
    // null.
    return factory.createInstance(cid, iid, &made) == kResultOk ? static_cast<Interface*>(made) : nullptr;
}

// The bundle's module, component, controller and view, connected as a host connects them.
struct ViewSession
{
    using EntryProc = bool (*)(void*);
    using ExitProc = bool (*)();
    using FactoryProc = IPluginFactory* (*)();

    // An ASSERT failure returns from open early and leaves the later members null or false. The
    // destructor checks each member before tearing it down, and is_open then reports false.
    void open(juce::Rectangle<int> bounds, bool managed)
    {
        ASSERT_TRUE(
            module.open(PluginHost::bundle().getChildFile("Contents/x86_64-linux/Brimvale.so").getFullPathName()));
        auto* module_entry = reinterpret_cast<EntryProc>(module.getFunction("ModuleEntry"));
        module_exit = reinterpret_cast<ExitProc>(module.getFunction("ModuleExit"));
        auto* get_factory = reinterpret_cast<FactoryProc>(module.getFunction("GetPluginFactory"));
        ASSERT_TRUE(module_entry != nullptr && module_exit != nullptr && get_factory != nullptr);
        // The module's entry must succeed, given the library's native handle, before the factory
        // is asked for.
        ASSERT_TRUE(module_entry(module.getNativeHandle()));
        auto* factory = get_factory();
        ASSERT_NE(factory, nullptr);

        PClassInfo info;
        // Class index 0 is taken to be the component.
        ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
        component = create<Vst::IComponent>(*factory, info.cid, Vst::IComponent::iid);
        ASSERT_NE(component, nullptr);
        ASSERT_EQ(component->initialize(nullptr), kResultOk);
        TUID controller_cid;
        ASSERT_EQ(component->getControllerClassId(controller_cid), kResultOk);
        controller = create<Vst::IEditController>(*factory, controller_cid, Vst::IEditController::iid);
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        // These results are not checked here; an interface that is not supported leaves its
        // pointer null, which the assert below catches.
        component->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&component_point));
        controller->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&controller_point));
        ASSERT_TRUE(component_point != nullptr && controller_point != nullptr);
        component_point->connect(controller_point);
        controller_point->connect(component_point);

        host_window.setOpaque(true);
        host_window.setBounds(bounds);
        // A managed window gets a title bar from the window manager; otherwise it is a temporary
        // window.
        host_window.addToDesktop(managed ? juce::ComponentPeer::windowHasTitleBar
                                         : juce::ComponentPeer::windowIsTemporary);
        host_window.setVisible(true);
        // Pumps messages so the window's showing is processed before the view attaches to its
        // handle.
        pump_messages(300);

        view = controller->createView(Vst::ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        // The frame is set before attached, so resize requests made while attaching already reach
        // FreeFrame.
        view->setFrame(&frame);
        ASSERT_EQ(view->attached(host_window.getWindowHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        attached = true;
        pump_messages(500);
    }

    // Tears down in reverse order of open: view, then connections, controller, component and
    // module exit, and finally the window.
    ~ViewSession()
    {
        if (view != nullptr)
        {
            if (attached)
                view->removed();
            view->setFrame(nullptr);
            view->release();
            // Pumps messages after the view is released and before the controller and module go
            // away.
            pump_messages(100);
        }
        if (component_point != nullptr && controller_point != nullptr)
        {
            component_point->disconnect(controller_point);
            controller_point->disconnect(component_point);
        }
        if (component_point != nullptr)
            component_point->release();
        if (controller_point != nullptr)
            controller_point->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
        if (module_exit != nullptr)
            module_exit();
        host_window.removeFromDesktop();
    }

    juce::DynamicLibrary module;
    ExitProc module_exit = nullptr;
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* component_point = nullptr;
    Vst::IConnectionPoint* controller_point = nullptr;
    juce::Component host_window;
    FreeFrame frame { host_window };
    IPlugView* view = nullptr;
    bool attached = false;
};
} // namespace raw_view_host_cpp

// Parts is only declared in the header, so RawViewHost holds a ViewSession without exposing VST3
// types.
struct RawViewHost::Parts : raw_view_host_cpp::ViewSession
{};

RawViewHost::RawViewHost(juce::Rectangle<int> window_bounds, bool managed_window) : parts(std::make_unique<Parts>())
{
    // Failed assertions in open do not stop construction; is_open reports the outcome.
    parts->open(window_bounds, managed_window);
}

RawViewHost::~RawViewHost() = default;

bool RawViewHost::is_open() const
{
    return parts->attached;
}

juce::Component& RawViewHost::window()
{
    return parts->host_window;
}

juce::Rectangle<int> RawViewHost::checked_size(int width, int height)
{
    Steinberg::ViewRect asked { 0, 0, width, height };
    // checkSizeConstraint may change `asked` in place, so the size returned is the view's adjusted
    // one. An empty rectangle means there is no view or the check refused.
    if (parts->view == nullptr || parts->view->checkSizeConstraint(&asked) != Steinberg::kResultOk)
        return {};
    return { 0, 0, asked.getWidth(), asked.getHeight() };
}

bool RawViewHost::set_view_size(int width, int height)
{
    // The window is sized first and the view is told the size without its size check being asked.
    parts->host_window.setSize(width, height);
    Steinberg::ViewRect given { 0, 0, width, height };
    // Returns false when there is no view or the view rejects the size.
    return parts->view != nullptr && parts->view->onSize(&given) == Steinberg::kResultOk;
}

int RawViewHost::resize_requests() const
{
    return parts->frame.resize_requests;
}

juce::Rectangle<int> RawViewHost::last_requested_size() const
{
    return parts->frame.last_request;
}
} // namespace vlmr::test
