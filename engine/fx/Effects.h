#pragma once

#include "engine/dsp/ProcessBlock.h"
#include "engine/fx/SimpleCrusher.h"
#include "engine/fx/SimpleDelay.h"
#include "engine/fx/SimpleDrive.h"
#include "engine/fx/SimpleReverb.h"
#include "engine/fx/SimpleTremolo.h"
#include "engine/kernel/ParameterBufferList.h"
#include "foundation/VectorOps.h"

#include <array>
#include <memory>

/*
    The effect chain after the voice sum: per channel drive → bit crusher → tremolo → delay,
    then the reverb once on the stereo pair. Settings come as this call's parameter buffers;
    switches and the delay's sync settings arrive through setImmediateParameter.

    A parameter without a buffer in this call (no smoother bound to it) plays at its default.
*/
class Effects : public ProcessBlock
{
public:
    explicit Effects (ParameterBufferList* bufferList);
    ~Effects() override;

    // Prepares delay, reverb, drive, crusher and tremolo, in that order.
    void prepare (int channels, double rate) override;
    // Clears the delay's lines and the reverb's tails; drive, crusher and tremolo carry on.
    void reset() override;

    // Drive, crusher, tremolo and delay on one channel, in place. Run channel 0 first.
    void process (float* data, std::size_t frames, std::size_t channel);
    // The same on channels 0 and 1 of a block at once (either may be null): what process gives
    // them in turn, with the drive's and the delay's filters of both channels stepped together.
    void processStereo (float* left, float* right, std::size_t frames);
    // The reverb on the pair, after process has run on every channel; right may be null when
    // prepared with one channel.
    void processReverb (float* left, float* right, std::size_t frames);
    // processStereo then processReverb (left not null), what they give, with the delay's loop
    // filters stepped in the reverb's filter loop where each runs the block in one go.
    void processChain (float* left, float* right, std::size_t frames);

    // Switches (on when the value is not 0), the drive shape, the delay's mode and its sync
    // fraction (num/den of a whole note). Returns false for any other index.
    bool setImmediateParameter (int index, float plainValue) noexcept;
    // Host tempo in beats per minute; unusable values keep the last usable tempo.
    void setTempo (float bpm) noexcept { delay->setTempo (bpm); }
    // Off, every call looks its settings up afresh, even while the list hands none over anew:
    // the plain path that tests compare with.
    void setKeepsSettings (bool on) noexcept { keepsSettings = on; }

    SimpleDelay& getDelay() noexcept { return *delay; }
    SimpleReverb& getReverb() noexcept { return *reverb; }
    SimpleDrive& getDrive() noexcept { return *drive; }
    SimpleCrusher& getCrusher() noexcept { return *crusher; }
    SimpleTremolo& getTremolo() noexcept { return *tremolo; }

private:
    static constexpr std::size_t settingCount = 19;
    // This call's setting buffers (or the defaults), each looked up once, and whether each is
    // known to hold one value through the call without a look at it.
    void takeSettings() noexcept;
    template <int Index>
    const float* fetch() const noexcept;
    template <int Index>
    bool knownHeld() const noexcept;
    // processStereo up to the delay.
    void processBeforeDelay (float* left, float* right, std::size_t frames);

    std::unique_ptr<SimpleDelay> delay;
    std::unique_ptr<SimpleReverb> reverb;
    std::unique_ptr<SimpleDrive> drive;
    std::unique_ptr<SimpleCrusher> crusher;
    std::unique_ptr<SimpleTremolo> tremolo;
    ParameterBufferList* bufferList;

    std::array<VornakDSP::Vec::AlignedBuffer, settingCount> fallbackBuffers;
    std::array<const float*, settingCount> settings {};
    std::array<bool, settingCount> settingHeld {};
    // The list's handOverCount when the settings above were taken (0: none kept), and where voice 0
    // would mark a copy of any of them (none while no setting is per voice): while the count
    // stands and no such copy is made, every look-up answers as it did.
    uint64_t settingsTakenAt = 0;
    bool keepsSettings = true;
    ParameterBufferList::KeptCopyMarks settingMarks;
};
