/*
 * Tests the envelope's stages and output. note_on, note_off and reset change the stage without
 * producing output, while advance steps one sample and returns the new output. With a sample rate
 * set, each stage lasts about its time in samples.
 */
#include "modulation/AnalogADSR.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace analog_adsr_tests_cpp
{

TEST(AnalogADSR, StateFollowsNoteEventsAndOutputStaysZeroWithoutStepping)
{
    AnalogADSR envelope;
    EXPECT_EQ(envelope.get_state(), AnalogADSR::idle);
    EXPECT_EQ(envelope.get_output(), 0.0);
    // -1 means no sample rate has been set yet; the next test relies on that state making every
    // stage instant.
    EXPECT_EQ(envelope.get_sample_rate(), -1.0);

    envelope.note_off();
    EXPECT_EQ(envelope.get_state(), AnalogADSR::idle) << "a release of an idle envelope leaves it idle";

    envelope.note_on();
    EXPECT_EQ(envelope.get_state(), AnalogADSR::attack);
    // Settings given in the middle of the attack produce no output on their own; only advance
    // moves the output.
    envelope.set_params({ 0.01, 0.1, 0.5, 0.2, 0.3, 0.0001, 1.0 });
    EXPECT_EQ(envelope.get_output(), 0.0) << "new settings step nothing";

    envelope.note_off();
    EXPECT_EQ(envelope.get_state(), AnalogADSR::release);
    // A second release leaves the envelope in release; it does not restart it.
    envelope.note_off();
    EXPECT_EQ(envelope.get_state(), AnalogADSR::release);

    envelope.reset();
    EXPECT_EQ(envelope.get_state(), AnalogADSR::idle);
    EXPECT_EQ(envelope.get_output(), 0.0);
}

TEST(AnalogADSR, NoteOnRestartsFromZero)
{
    AnalogADSR envelope;
    envelope.note_on();
    envelope.advance(); // without a rate every stage is instant
    EXPECT_EQ(envelope.get_output(), 1.0);
    // A new note starts again from zero rather than from the current output.
    envelope.note_on();
    EXPECT_EQ(envelope.get_output(), 0.0);
    EXPECT_EQ(envelope.get_state(), AnalogADSR::attack);
}

TEST(AnalogADSR, SteppingRunsThroughTheStagesInTheirTimes)
{
    constexpr double rate = 48000.0;
    AnalogADSR envelope;
    envelope.set_sample_rate(rate);
    envelope.set_params({ 0.01, 0.05, 0.5, 0.1, 0.3, 0.0001, 1.0 });
    envelope.note_on();

    int samples = 0;
    // 480 samples is the first setting, 0.01 s, at 48 kHz. The cap of ten times that stops the
    // loop if the attack never ends.
    while (envelope.get_state() == AnalogADSR::attack && samples < 10 * 480)
    {
        envelope.advance();
        ++samples;
    }
    EXPECT_NEAR(samples, 480, 2) << "attack reaches the top after its time";
    EXPECT_EQ(envelope.get_output(), 1.0);

    while (envelope.get_state() == AnalogADSR::decay && samples < 100000)
    {
        envelope.advance();
        ++samples;
    }
    EXPECT_EQ(envelope.get_state(), AnalogADSR::sustain);
    // The decay lands exactly on the sustain level, so an exact comparison holds.
    EXPECT_EQ(envelope.get_output(), 0.5);

    envelope.note_off();
    samples = 0;
    double previous = envelope.get_output();
    // The 100000-sample cap turns a release that never ends into a failure of the final check
    // instead of a hang.
    while (envelope.get_state() == AnalogADSR::release && samples < 100000)
    {
        // advance returns the new output, which must never rise above the sample before it during
        // release.
        EXPECT_LE(envelope.advance(), previous);
        previous = envelope.get_output();
        ++samples;
    }
    EXPECT_EQ(envelope.get_state(), AnalogADSR::idle);
    EXPECT_EQ(envelope.get_output(), 0.0);
    EXPECT_LT(samples, 100000);
}

} // namespace analog_adsr_tests_cpp
} // namespace vlmr
