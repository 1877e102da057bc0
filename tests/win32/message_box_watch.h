#pragma once
// Closes the message boxes captioned "Information" that appear while a watch is alive (they
// are modal on the thread under test), and keeps their texts and icons.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenMessage {
    std::string text;
    HICON icon;
};

class MessageBoxWatch {
public:
    MessageBoxWatch();
    ~MessageBoxWatch();
    MessageBoxWatch(const MessageBoxWatch&) = delete;
    MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

    std::vector<SeenMessage> seen();

private:
    void watch();

    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<SeenMessage> seen_;
    std::thread thread_;
};
