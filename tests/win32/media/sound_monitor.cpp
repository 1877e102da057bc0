/*
 * Records what the default recording device hears as 16-bit mono PCM at 22050 Hz, in a ring of
 * eight 50 ms buffers that the driver fills in turn and signals through one auto-reset event. Each
 * wait clears the peaks list, then repeatedly takes every finished buffer, notes its loudest
 * sample, queues it again and asks a per-block test whether to stop. Between passes it sleeps on
 * the event or on window messages and dispatches those messages. A monitor whose device failed to
 * open keeps a null handle, and every wait on it returns false at once.
 */
#include "tests/win32/media/sound_monitor.h"

namespace {

// Counts whole samples only, bytes / 2, so an odd trailing byte is dropped and zero bytes give 0;
// negation happens in int, so -32768 yields 32768.
int peakOf(const short* samples, DWORD bytes) {
    int peak = 0;
    for (DWORD i = 0; i < bytes / sizeof(short); ++i) {
        int v = samples[i] < 0 ? -samples[i] : samples[i];
        if (v > peak) peak = v;
    }
    return peak;
}

}  // namespace

// Two bytes per frame (one channel of 16 bits) give nBlockAlign 2 and 22050 * 2 = 44100 bytes per
// second.
SoundMonitor::SoundMonitor() {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = kRate * 2;
    ready_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // With CALLBACK_EVENT the driver sets ready_ each time a buffer is done; on failure in_ is
    // nulled so recording() reports false and pump returns at once.
    if (waveInOpen(&in_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(ready_), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR) {
        in_ = nullptr;
        return;
    }
    // Each buffer holds kBlockSamples = 22050 * 50 / 1000 = 1102 samples, 2204 bytes; all eight
    // are queued before recording starts.
    for (int i = 0; i < kBlockCount; ++i) {
        headers_[i].lpData = reinterpret_cast<LPSTR>(samples_[i]);
        headers_[i].dwBufferLength = sizeof samples_[i];
        waveInPrepareHeader(in_, &headers_[i], sizeof headers_[i]);
        waveInAddBuffer(in_, &headers_[i], sizeof headers_[i]);
    }
    waveInStart(in_);
}

SoundMonitor::~SoundMonitor() {
    if (in_) {
        // Reset hands back every queued buffer before it is unprepared and the device closed.
        waveInReset(in_);
        for (WAVEHDR& h : headers_) waveInUnprepareHeader(in_, &h, sizeof h);
        waveInClose(in_);
    }
    if (ready_) CloseHandle(ready_);
}

template <typename OnBlock>
bool SoundMonitor::pump(int timeoutMs, OnBlock onBlock) {
    // Cleared before the null check, so blockPeaks() holds only the blocks of this wait, or
    // nothing.
    peaks_.clear();
    if (!in_) return false;
    DWORD start = GetTickCount();
    for (;;) {
        for (WAVEHDR& h : headers_) {
            if (!(h.dwFlags & WHDR_DONE)) continue;
            int peak = peakOf(reinterpret_cast<const short*>(h.lpData), h.dwBytesRecorded);
            peaks_.push_back(peak);
            // Clearing the flag before requeueing keeps a block from being counted again before
            // the driver refills it.
            h.dwFlags &= ~WHDR_DONE;
            waveInAddBuffer(in_, &h, sizeof h);
            if (onBlock(peak)) return true;
        }
        // Unsigned subtraction stays correct when the tick count wraps.
        DWORD spent = GetTickCount() - start;
        if (spent >= static_cast<DWORD>(timeoutMs)) return false;
        // The player's control posts its events to this thread: keep its messages flowing.
        MsgWaitForMultipleObjects(1, &ready_, FALSE, timeoutMs - spent, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

bool SoundMonitor::waitForSound(int timeoutMs) {
    return pump(timeoutMs, [](int peak) { return peak >= kThreshold; });
}

bool SoundMonitor::waitForSilence(int quietBlocks, int timeoutMs) {
    int quiet = 0;
    return pump(timeoutMs, [&](int peak) {
        // A loud block resets the run: with quietBlocks 3 and peaks 0, 2000, 0, 0, 0 the count
        // goes 1, 0, 1, 2, 3 and the fifth block ends the wait.
        quiet = peak < kThreshold ? quiet + 1 : 0;
        return quiet >= quietBlocks;
    });
}
