#pragma once

#include "foundation/LinearSmoother.h"
#include "engine/midi/MpeChannelBank.h"
#include "engine/midi/NotesState.h"
#include "engine/kernel/ParameterBufferList.h"
#include "engine/dsp/ProcessBlock.h"
#include "foundation/VectorOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

struct TempoInfo;
struct PlayState;

/*
    A set of twelve voices and what they share: the smoothed mod wheel, the master pitch bend
    (× the bend range, in semitones), the per-channel expression bank and the glide time.

    Voice allocation (`allocateVoices`) turns the held notes into note events:
      - poly: each held key keeps the voice already playing that note number (also in its
        release, so a repeated key returns to its voice), else takes the first silent voice, else
        the voice released longest ago. When nine or more voices sound, the one whose note started
        earliest is stolen: released, faded out over about 128 samples, and its key dropped from
        the held notes even under the sustain pedal. Only a pass in which a key starts a new
        note steals; one that only releases keys steals nothing. A voice given a new key in the
        same pass counts with that key's age, not with the note it played before, so a steal
        never takes the key just pressed. Voices whose key is no longer held are released.
      - mono: voice 0 plays the newest held key (last-note priority) and glides back to the
        newest remaining key when it is released; the last release reaches it as a release event.
    Release numbers come from a counter of this voice set; only their order matters.

    The voice type provides MonoSynth's interface (note events, signals, silence, kill).
*/
template <typename Voice>
class PolySynth : public ProcessBlock
{
public:
    static constexpr int kVoices = 12;
    static constexpr int kStealThreshold = kVoices - 3;
    static constexpr int glideParameterIndex = 3; // "Glide", milliseconds

    explicit PolySynth (ParameterBufferList* list) : bufferList (list)
    {
        for (int i = 0; i < kVoices; ++i)
        {
            voices[(std::size_t) i] = std::make_unique<Voice>();
            voices[(std::size_t) i]->attach (i, list);
        }
    }

    void prepare (int channels, double newSampleRate) override
    {
        ProcessBlock::prepare (channels, newSampleRate);
        for (auto& v : voices)
        {
            v->prepare (channels, newSampleRate);
            v->setMpeChannelBank (&bank);
        }
        bank.setSampleRate (newSampleRate);
    }

    void reset() override
    {
        for (auto& v : voices)
            v->reset();
    }

    virtual void setTransport (const TempoInfo& tempo, const PlayState& position, uint64_t offset)
    {
        for (auto& v : voices)
            v->setTransport (tempo, position, offset);
    }

    // The note work of one block: glide time, activity, note events and the master pitch.
    virtual void process (std::size_t n)
    {
        n = std::min (n, VornakDSP::Vec::workBufferSize);
        bank.beginCall();
        processVoiceNotes (n);
    }

    // Renders every active voice for one output channel and sums them, × 0.501.
    void renderChannel (float* out, std::size_t n, int channel)
    {
        namespace Vec = VornakDSP::Vec;
        n = std::min (n, Vec::workBufferSize);
        Vec::zero (out, n);
        for (auto& v : voices)
        {
            if (! v->active)
                continue;
            v->render (voiceOutput, n, channel);
            Vec::add (out, voiceOutput, out, n);
        }
        Vec::mulC (out, voiceSumGain, out, n);
    }

    void allocateVoices (NotesState& state)
    {
        if (! state.changed)
            return;

        if (poly)
            allocatePoly (state);
        else
            allocateMono (state);

        updateDisplayVoice();
        state.consumeChanges();
    }

    void updateRetrigger()
    {
        // Only a voice whose setting changes is told: a preset load takes "PolyMode" again each
        // time, and twelve voices' envelopes told what they hold already are lines for nothing.
        const bool retrigger = retriggerSetting && ! poly;
        for (auto& v : voices)
            if (v->retrigger != retrigger)
            {
                v->retrigger = retrigger;
                v->setRetrigger();
            }
    }

    // "PolyMode": leaving or entering poly releases voices 1..11.
    void setPolyMode (bool on)
    {
        if (on != poly && kVoices > 1)
            for (int i = 1; i < kVoices; ++i)
                releaseVoice (*voices[(std::size_t) i]);
        poly = on;
        updateRetrigger();
    }

    void setRetriggerSetting (bool on)
    {
        retriggerSetting = on;
        updateRetrigger();
    }

    void setPitchBendRange (float semitones) noexcept
    {
        bendRange = std::isfinite (semitones) ? std::round (semitones) : 0.0f;
    }

    // MIDI hooks (audio thread, before the block): mod wheel 0..1, master bend −1..1.
    void postModWheel (float value) noexcept
    {
        if (value != modWheel.getTarget())
            modWheel.setTarget (value, 0, false);
    }
    void postMasterBend (float value) noexcept
    {
        if (value != masterBend.getTarget())
            masterBend.setTarget (value, 0, false);
    }

    Voice& getVoice (int i) noexcept { return *voices[(std::size_t) i]; }
    const Voice& getVoice (int i) const noexcept { return *voices[(std::size_t) i]; }
    MpeChannelBank& getMpeChannelBank() noexcept { return bank; }
    bool isPoly() const noexcept { return poly; }
    float getBendRange() const noexcept { return bendRange; }
    float getVoiceSumGain() const noexcept { return voiceSumGain; }
    const float* getMasterPitch() const noexcept { return masterPitch.data(); }
    uint32_t getReleaseCounter() const noexcept { return releaseCounter; }

protected:
    void processVoiceNotes (std::size_t n)
    {
        namespace Vec = VornakDSP::Vec;
        glideTimeBuffer = bufferList != nullptr ? bufferList->getBuffer (0, glideParameterIndex) : nullptr;
        for (auto& v : voices)
        {
            v->setGlideTimeBuffer (glideTimeBuffer);
            v->active = v->updateActive();
            // Only a voice that runs this block reads its triggers (the first always runs: it
            // carries the shared LFOs); a resting one is cleared in the block it wakes in.
            if (v->active || v == voices.front())
                v->clearTriggers();
            if (v->active)
            {
                v->processNoteEvents (n);
                if (! masterPitchZero)
                {
                    Vec::add (v->getPitch(), masterPitch, v->getPitch(), n);
                    v->pitchOverwritten();
                    if (! masterPitchHeld)
                        v->pitchMayMove();
                }
            }
        }
        bank.endCall (n);
    }

    void releaseVoice (Voice& v) noexcept { releaseVoiceAt (v, v.currentNote.offset); }

    void releaseVoiceAt (Voice& v, int32_t offset) noexcept
    {
        if (v.currentNote.velocity == 0)
            return;
        v.currentNote.velocity = 0;
        v.currentNote.offset = offset;
        v.takeNoteEvent (v.currentNote);
        v.releaseNumber = releaseCounter++;
    }

    // Where a voice whose key is gone stops: at the release event the state carries for its
    // note in this pass (the arpeggiator's gate end, inside the call), else where its note began.
    // The note's own offset belongs to the call in which it started and would end an arpeggiated
    // note early or late by up to a block.
    static int32_t releaseOffset (const NotesState& state, const Voice& v) noexcept
    {
        int32_t offset = v.currentNote.offset;
        for (const auto& e : state.entries)
            if (e.velocity == 0 && e.note == v.currentNote.note)
                offset = e.offset;
        return offset;
    }

    void allocatePoly (NotesState& state)
    {
        std::array<bool, kVoices> taken {};
        bool newNoteStarts = false; // a key took a voice for a note it was not already playing
        // Asked once: nothing in this pass changes whether a voice sounds (a steal fades its
        // victim out from where it stands). Nor does the pass change a voice's note or release
        // number before it takes the voice out of the search: each key then looks through these
        // rather than through twelve voices' objects.
        std::array<bool, kVoices> silent {};
        std::array<int32_t, kVoices> playing {};
        std::array<uint32_t, kVoices> releasedAt {};
        for (int i = 0; i < kVoices; ++i)
        {
            const auto& v = *voices[(std::size_t) i];
            silent[(std::size_t) i] = v.isSilent();
            playing[(std::size_t) i] = v.currentNote.note;
            releasedAt[(std::size_t) i] = v.releaseNumber;
        }

        // Each key's events in the order they came: the entries sorted by note, keeping their
        // order within a note (a chord's dozen entries, often in order already), walked beside
        // the ascending keys, rather than every entry looked at for every key.
        const int entryCount = state.entries.size();
        for (int j = 0; j < entryCount; ++j)
        {
            const int32_t note = state.entries[j].note;
            int p = j;
            for (; p > 0 && sortedNotes[(std::size_t) (p - 1)] > note; --p)
            {
                sortedNotes[(std::size_t) p] = sortedNotes[(std::size_t) (p - 1)];
                sortedEntries[(std::size_t) p] = sortedEntries[(std::size_t) (p - 1)];
            }
            sortedNotes[(std::size_t) p] = note;
            sortedEntries[(std::size_t) p] = j;
        }

        int next = 0;
        for (const int32_t key : state.heldKeys)
        {
            while (next < entryCount && sortedNotes[(std::size_t) next] < key)
                ++next;
            const int first = next;
            while (next < entryCount && sortedNotes[(std::size_t) next] == key)
                ++next;
            const int count = next - first;
            if (count == 0)
                continue;

            int chosen = -1;
            for (int i = 0; i < kVoices && chosen < 0; ++i)
                if (! taken[(std::size_t) i] && playing[(std::size_t) i] == key)
                    chosen = i;
            for (int i = 0; i < kVoices && chosen < 0; ++i)
                if (! taken[(std::size_t) i] && silent[(std::size_t) i])
                    chosen = i;
            if (chosen < 0)
            {
                for (int i = 0; i < kVoices; ++i)
                {
                    if (taken[(std::size_t) i])
                        continue;
                    if (chosen < 0 || releasedAt[(std::size_t) i] < releasedAt[(std::size_t) chosen])
                        chosen = i;
                }
            }
            if (chosen < 0)
                continue; // more keys than voices: the rest wait for a voice

            // A key's single entry (nearly every key) is handed over as it lies.
            const NoteEvent* events = &state.entries[sortedEntries[(std::size_t) first]];
            if (count > 1)
            {
                for (int k = 0; k < count; ++k)
                    keyEvents[(std::size_t) k] = state.entries[sortedEntries[(std::size_t) (first + k)]];
                events = keyEvents.data();
            }

            auto& voice = *voices[(std::size_t) chosen];
            for (int k = 0; k < count; ++k)
                newNoteStarts = newNoteStarts || (events[k].velocity != 0 && events[k].stamp != voice.currentNote.stamp);
            voice.takeNoteEvents (events, count);
            taken[(std::size_t) chosen] = true;
        }

        int sounding = 0;
        for (const bool quiet : silent)
            if (! quiet)
                ++sounding;

        // Only a new note makes room for itself: a pass that merely releases (a key let go, the
        // pedal lifted) or hands held keys their unchanged events again takes no key away.
        if (newNoteStarts && sounding >= kStealThreshold)
        {
            // A voice taken in this pass has not started its new note yet and still carries the
            // old note's trigger stamp; it counts with the new note's age.
            int victim = -1;
            uint64_t oldest = 0;
            for (int i = 0; i < kVoices; ++i)
            {
                auto& v = *voices[(std::size_t) i];
                if (silent[(std::size_t) i])
                    continue;
                const uint64_t age =
                    taken[(std::size_t) i] ? std::max (v.currentNote.stamp, v.triggerStamp) : v.triggerStamp;
                if (victim < 0 || age < oldest)
                {
                    victim = i;
                    oldest = age;
                }
            }
            if (victim >= 0)
            {
                auto& v = *voices[(std::size_t) victim];
                const int32_t note = v.currentNote.note;
                releaseVoice (v);
                v.kill();
                taken[(std::size_t) victim] = true; // released already
                state.releaseNote (note, true);
            }
        }

        for (int i = 0; i < kVoices; ++i)
            if (! taken[(std::size_t) i])
                releaseVoiceAt (*voices[(std::size_t) i], releaseOffset (state, *voices[(std::size_t) i]));
    }

    void allocateMono (NotesState& state)
    {
        auto& v = *voices[0];
        if (state.entries.empty())
        {
            NoteEvent release;
            release.note = state.lastReleasedNote;
            release.velocity = 0;
            release.channel = state.lastReleasedChannel;
            v.takeNoteEvent (release);
            return;
        }

        const int32_t newest = state.entries.back().note;
        int count = 0;
        for (const auto& e : state.entries)
            if (e.note == newest)
                keyEvents[(std::size_t) count++] = e;
        v.takeNoteEvents (keyEvents.data(), count);
    }

    void updateDisplayVoice() noexcept
    {
        int display = -1;
        uint64_t newest = 0;
        for (int i = 0; i < kVoices; ++i)
        {
            const auto& note = voices[(std::size_t) i]->currentNote;
            if (note.velocity != 0 && note.stamp > newest)
            {
                newest = note.stamp;
                display = i;
            }
        }
        if (display >= 0 && bufferList != nullptr)
            bufferList->displayVoice = display;
    }

    LinearSmoother modWheel { 0.0f }, masterBend { 0.0f };
    MpeChannelBank bank;
    bool retriggerSetting = false;
    float bendRange = 2.0f;
    VornakDSP::Vec::AlignedBuffer masterPitch, voiceOutput;
    // Set by a voice set that knows this block's master pitch holds a zero in every frame (no
    // bend, no detune): adding it would leave every note's pitch as it is, bit for bit, since a
    // note's pitch (a note number plus its channel's bend) is never −0, and is not added.
    bool masterPitchZero = false;
    // Likewise, known to hold one value in every frame (zero or not).
    bool masterPitchHeld = false;
    const float* modWheelBuffer = nullptr;
    ParameterBufferList* bufferList = nullptr;
    bool poly = true;
    std::array<std::unique_ptr<Voice>, kVoices> voices;
    float voiceSumGain = 0.501f;
    const float* glideTimeBuffer = nullptr;
    uint32_t releaseCounter = 0;

private:
    std::array<NoteEvent, NoteEntryList::capacity> keyEvents {};
    // allocatePoly's entries by note: each one's note and its place in the state's list.
    std::array<int32_t, NoteEntryList::capacity> sortedNotes {};
    std::array<int, NoteEntryList::capacity> sortedEntries {};
};
