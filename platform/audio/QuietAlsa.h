#pragma once
// Silences the ALSA library's error printing while RtAudio probes devices: on
// a machine without a sound card every probe would otherwise print a page
// of configuration errors. Probes are serialized so the handler is restored
// by the scope that set it.
#include <mutex>

namespace ostra {

class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    std::unique_lock<std::mutex> lock_;
};

} // namespace ostra
