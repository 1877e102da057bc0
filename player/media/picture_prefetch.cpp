#include "player/media/picture_prefetch.h"

#include "player/media/picture_loader.h"

namespace {

// Ids 401 to 498: the three pictures of each of the 32 grid rows of 96 questions.
constexpr unsigned kMaxPictures = 99;
// Pictures loaded but not yet taken, at most: two grid rows. Each fitted bitmap is about
// 200 kB; the decoders' memory in between is released as each picture is done.
constexpr unsigned kAhead = 6;
constexpr int kMaxWorkers = 2;

enum SlotState { kWaiting, kLoading, kLoaded, kTaken };

struct Slot {
    SlotState state;
    HBITMAP picture;
    PictureMessages messages;
};

struct Prefetch {
    bool active = false;
    bool stopping = false;
    HINSTANCE instance = nullptr;
    unsigned firstId = 0;
    unsigned count = 0;
    unsigned next = 0;      // the next slot a worker takes up
    unsigned consumer = 0;  // the slot the panel takes next; workers stay within kAhead of it
    Slot slots[kMaxPictures];
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE changed;
    HANDLE workers[kMaxWorkers] = {};
    int workerCount = 0;
};

Prefetch prefetch;

DWORD WINAPI loadAhead(void*) {
    EnterCriticalSection(&prefetch.lock);
    while (!prefetch.stopping && prefetch.next < prefetch.count) {
        if (prefetch.next >= prefetch.consumer + kAhead) {
            SleepConditionVariableCS(&prefetch.changed, &prefetch.lock, INFINITE);
            continue;
        }
        unsigned index = prefetch.next++;
        Slot& slot = prefetch.slots[index];
        slot.state = kLoading;
        LeaveCriticalSection(&prefetch.lock);
        PictureMessages messages;
        HBITMAP picture = loadPictureResourceQuietly(prefetch.instance, prefetch.firstId + index, "IMG", kPictureBox,
                                                     kPictureBox, messages);
        EnterCriticalSection(&prefetch.lock);
        slot.picture = picture;
        slot.messages = messages;
        slot.state = kLoaded;
        WakeAllConditionVariable(&prefetch.changed);
    }
    LeaveCriticalSection(&prefetch.lock);
    return 0;
}

int workersFor() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    int processors = static_cast<int>(info.dwNumberOfProcessors);
    return processors < 1 ? 1 : processors > kMaxWorkers ? kMaxWorkers : processors;
}

}  // namespace

void startPicturePrefetch(HINSTANCE instance, unsigned firstId, unsigned lastId) {
    stopPicturePrefetch();
    if (lastId < firstId) return;
    unsigned count = lastId - firstId + 1;
    prefetch.instance = instance;
    prefetch.firstId = firstId;
    prefetch.count = count > kMaxPictures ? kMaxPictures : count;
    prefetch.next = 0;
    prefetch.consumer = 0;
    prefetch.stopping = false;
    for (Slot& slot : prefetch.slots) slot = Slot{kWaiting, nullptr, {}};
    InitializeCriticalSection(&prefetch.lock);
    InitializeConditionVariable(&prefetch.changed);
    prefetch.active = true;
    prefetch.workerCount = 0;
    for (int i = workersFor(); i > 0; --i) {
        HANDLE worker = CreateThread(nullptr, 0, loadAhead, nullptr, 0, nullptr);
        // Without a worker every picture is loaded when taken, as it would be without this.
        if (worker) prefetch.workers[prefetch.workerCount++] = worker;
    }
}

HBITMAP takePrefetchedPicture(HINSTANCE instance, unsigned id) {
    bool mine = prefetch.active && instance == prefetch.instance && id >= prefetch.firstId &&
                id - prefetch.firstId < prefetch.count && prefetch.workerCount > 0;
    if (!mine) return loadPictureResource(instance, id, "IMG", kPictureBox, kPictureBox);
    unsigned index = id - prefetch.firstId;
    EnterCriticalSection(&prefetch.lock);
    Slot& slot = prefetch.slots[index];
    if (slot.state == kTaken) {
        LeaveCriticalSection(&prefetch.lock);
        return loadPictureResource(instance, id, "IMG", kPictureBox, kPictureBox);
    }
    // Let the workers reach this picture, then wait for it.
    if (prefetch.consumer < index) prefetch.consumer = index;
    WakeAllConditionVariable(&prefetch.changed);
    while (slot.state != kLoaded) SleepConditionVariableCS(&prefetch.changed, &prefetch.lock, INFINITE);
    HBITMAP picture = slot.picture;
    PictureMessages messages = slot.messages;
    slot = Slot{kTaken, nullptr, {}};
    if (prefetch.consumer < index + 1) prefetch.consumer = index + 1;
    WakeAllConditionVariable(&prefetch.changed);
    LeaveCriticalSection(&prefetch.lock);
    // On this thread and in question order, as if the picture had been loaded here.
    messages.show();
    return picture;
}

void stopPicturePrefetch() {
    if (!prefetch.active) return;
    EnterCriticalSection(&prefetch.lock);
    prefetch.stopping = true;
    WakeAllConditionVariable(&prefetch.changed);
    LeaveCriticalSection(&prefetch.lock);
    if (prefetch.workerCount > 0)
        WaitForMultipleObjects(static_cast<DWORD>(prefetch.workerCount), prefetch.workers, TRUE, INFINITE);
    for (int i = 0; i < prefetch.workerCount; ++i) CloseHandle(prefetch.workers[i]);
    prefetch.workerCount = 0;
    for (Slot& slot : prefetch.slots)
        if (slot.picture) DeleteObject(slot.picture);
    DeleteCriticalSection(&prefetch.lock);
    prefetch.active = false;
}
