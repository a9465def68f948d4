/*
 * Creates and tears down the OpenGL context, and on the render thread checks the driver's version
 * and vertex-array support to decide whether that context may stay. attach builds a fresh context
 * after detaching any earlier one. check_support reads a GlReport from the current context and
 * hands it to judge. judge either logs the card once and marks it supported, or sets the removed
 * flag and posts a message that detaches the context on the message thread. That message holds a
 * weak reference, so it does nothing if the configurator is gone by then.
 */
#include "uikit/OGLConfigurator.h"

#include "foundation/LogFile.h"

#include <mutex>

namespace vlmr
{
namespace ogl_configurator_cpp
{
// An empty string when the driver returns null for the query.
juce::String gl_string(GLenum name)
{
    const auto* text = juce::gl::glGetString(name);
    return text == nullptr ? juce::String() : juce::String(reinterpret_cast<const char*>(text));
}

int gl_integer(GLenum name)
{
    // Starts at 0, so a query that writes nothing reads as version 0, which judge rejects.
    GLint value = 0;
    juce::gl::glGetIntegerv(name, &value);
    return static_cast<int>(value);
}
} // namespace ogl_configurator_cpp

OGLConfigurator::GlReport OGLConfigurator::GlReport::read_current()
{
    using namespace ogl_configurator_cpp;
    GlReport report;
    report.major = gl_integer(juce::gl::GL_MAJOR_VERSION);
    report.minor = gl_integer(juce::gl::GL_MINOR_VERSION);
    // A null entry point means the driver offers no vertex-array objects, and judge rejects the
    // context even at major 3 or above.
    report.has_vertex_arrays = juce::gl::glBindVertexArray != nullptr;
    report.vendor = gl_string(juce::gl::GL_VENDOR);
    report.renderer = gl_string(juce::gl::GL_RENDERER);
    report.version = gl_string(juce::gl::GL_VERSION);
    report.shading_language = gl_string(juce::gl::GL_SHADING_LANGUAGE_VERSION);
    return report;
}

OGLConfigurator::~OGLConfigurator()
{
    // Stops the render thread before the context member is destroyed.
    detach();
}

void OGLConfigurator::attach(juce::Component& component, juce::OpenGLRenderer& renderer)
{
    // Only logged: the new context is still made.
    if (juce::OpenGLContext::getCurrentContext() != nullptr)
        log_static_error("There is already an active OpenGLContext in this thread!");
    // The removal message takes its weak reference on the render thread; making the shared
    // master here, on the message thread, keeps the two threads from racing to create it.
    const juce::WeakReference<OGLConfigurator> master(this);
    // Drops any earlier context and joins its render thread, so two contexts never draw the
    // component at once.
    detach();
    context = std::make_unique<juce::OpenGLContext>();
    // 8 bits a colour component, 8 alpha bits, a 16-bit depth buffer and no stencil.
    context->setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 0));
    context->setOpenGLVersionRequired(juce::OpenGLContext::openGL3_2);
    context->setTextureMagnificationFilter(juce::OpenGLContext::linear);
    context->setRenderer(&renderer);
    // Frames render only when the component repaints, which the layout's ticker triggers.
    context->setContinuousRepainting(false);
    // Attached last, once the renderer and settings are in place.
    context->attachTo(component);
}

void OGLConfigurator::detach()
{
    // Repeated calls, as from the destructor after an explicit detach, return here.
    if (context == nullptr)
        return;
    // Detaching joins the render thread, so no frame is in flight once it returns.
    context->detach();
    context.reset();
}

bool OGLConfigurator::is_current_context() const
{
    // True only on this context's render thread once its native context exists.
    return context != nullptr && context->getRawContext() != nullptr &&
           juce::OpenGLContext::getCurrentContext() == context.get();
}

void OGLConfigurator::check_support()
{
    // After a removal, later context creations are not judged again.
    if (removed.load() || ! is_current_context())
        return;
    judge(GlReport::read_current());
}

void OGLConfigurator::judge(const GlReport& report)
{
    if (removed.load())
        return;
    // A driver reporting 2.1 has major 2 and is removed; 3.x without glBindVertexArray is removed
    // too.
    if (report.major < 3 || ! report.has_vertex_arrays)
    {
        log_static("OpenGL - forcibly removed context because card/version is not supported:");
        log_gpu_info(report);
        (new DetachContextMessage(*this))->post();
        removed.exchange(true);
        state = removed_for_good;
        return;
    }
    // A recreated context on the same card is logged only once.
    if (supported_logged)
        return;
    log_static("OpenGL - detected supported card and driver:");
    log_gpu_info(report);
    supported_logged = true;
    state = supported;
}

void OGLConfigurator::log_gpu_info(const GlReport& report)
{
    // Static, so the GPU lines appear once per process, from whichever report comes first, even
    // with several editors or contexts.
    static std::once_flag logged;
    std::call_once(logged, [&report] {
        log_static("OpenGL/GPU: Vendor:  " + report.vendor);
        log_static("OpenGL/GPU: Render:  " + report.renderer);
        log_static("OpenGL/GPU: Version: " + report.version + " (" + juce::String(report.major) + "." +
                   juce::String(report.minor) + ")");
        log_static("OpenGL/GPU: Shader:  " + report.shading_language);
    });
}

void OGLConfigurator::DetachContextMessage::messageCallback()
{
    // Null when the configurator was destroyed before the message arrived.
    if (auto* target = configurator.get())
        target->detach();
}
} // namespace vlmr
