#pragma once
// What a person would hear: the sound that reaches the default recording device. Under
// scripts/with-wine.sh that device is the monitor of the run's null audio output, so every
// sound any Wine program of the run plays is recorded here, as it is played.
#include <windows.h>
#include <mmsystem.h>

#include <vector>

class SoundMonitor {
public:
    SoundMonitor();
    ~SoundMonitor();
    SoundMonitor(const SoundMonitor&) = delete;
    SoundMonitor& operator=(const SoundMonitor&) = delete;

    // False when there is no recording device (no audio server): nothing can be heard.
    bool recording() const { return in_ != nullptr; }

    // Waits (handling the thread's window messages) until a block of sound at least as loud
    // as the threshold arrives. False after the time-out.
    bool waitForSound(int timeoutMs);
    // Waits until the given number of blocks in a row stay below the threshold: the output is
    // silent again. False after the time-out.
    bool waitForSilence(int quietBlocks, int timeoutMs);

    // The loudest sample (0 to 32767) of every block recorded since the last wait.
    const std::vector<int>& blockPeaks() const { return peaks_; }

    // Louder than any noise on a null output (whose silence is exact zeros), far below the
    // level of the clips (speech and tones peak above 8000).
    static constexpr int kThreshold = 1000;
    // Blocks of 50 ms.
    static constexpr int kBlockMs = 50;

private:
    // Handles the blocks recorded so far; calls onBlock(peak) for each, stops when it says so.
    template <typename OnBlock>
    bool pump(int timeoutMs, OnBlock onBlock);

    static constexpr int kRate = 22050;
    static constexpr int kBlockSamples = kRate * kBlockMs / 1000;
    static constexpr int kBlockCount = 8;

    HWAVEIN in_ = nullptr;
    HANDLE ready_ = nullptr;
    WAVEHDR headers_[kBlockCount] = {};
    short samples_[kBlockCount][kBlockSamples] = {};
    std::vector<int> peaks_;
};
