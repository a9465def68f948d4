#pragma once

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>

namespace vlmr
{
// Owns the OpenGL context of the editor's root layout and decides, on the render thread, whether
// the card can keep it: OpenGL 3 with vertex-array objects, or the context is removed again and
// the editor paints in software. Threads: attach, detach and the removal message run on the
// message thread; check_support runs on the render thread and touches only `removed` (atomic),
// `state` and `supported_logged`, which the message thread reads only after detaching.
class OGLConfigurator
{
public:
    enum State
    {
        not_checked = 0,
        supported = 1,
        removed_for_good = 2
    };

    // What the render thread learns from the driver about its current context.
    struct GlReport
    {
        int major = 0;
        int minor = 0;
        bool has_vertex_arrays = false;
        juce::String vendor;
        juce::String renderer;
        juce::String version;
        juce::String shading_language;

        // Reads the thread's current context.
        static GlReport read_current();
    };

    OGLConfigurator() = default;
    virtual ~OGLConfigurator();

    // Makes a new context for component, drawing through renderer, replacing any earlier one.
    // The renderer is set before the context attaches, as the framework requires.
    virtual void attach(juce::Component& component, juce::OpenGLRenderer& renderer);
    // Takes the context away, which stops its render thread before returning; nothing without one.
    void detach();

    // Render thread, each time the framework has created a native context.
    void check_support();
    // The decision of check_support on what the driver reported; posts the removal when the card
    // is too old.
    void judge(const GlReport& report);

    int get_state() const noexcept { return state.load(); }
    bool has_context() const noexcept { return context != nullptr; }
    juce::OpenGLContext* get_context() const noexcept { return context.get(); }

    // The four "OpenGL/GPU: " lines, at most once per process.
    static void log_gpu_info(const GlReport& report);

private:
    class DetachContextMessage : public juce::MessageManager::MessageBase
    {
    public:
        explicit DetachContextMessage(OGLConfigurator& target) : configurator(&target) {}
        void messageCallback() override;

    private:
        juce::WeakReference<OGLConfigurator> configurator;
    };

    bool is_current_context() const;

    std::atomic<int> state { not_checked };
    std::unique_ptr<juce::OpenGLContext> context;
    std::atomic<bool> removed { false };
    bool supported_logged = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(OGLConfigurator)
    JUCE_DECLARE_NON_COPYABLE(OGLConfigurator)
};
} // namespace vlmr
