#pragma once
// Holds the player write lock for a scope, unless the calling thread already
// held it when the scope began; then it leaves the lock as it was.
namespace ostra {

class Project;

class ScopedPlayerWriteLock {
public:
    explicit ScopedPlayerWriteLock(Project* project) : project_(project) {}
    ScopedPlayerWriteLock(ScopedPlayerWriteLock&& other) noexcept : project_(other.project_) { other.project_ = nullptr; }
    ScopedPlayerWriteLock(const ScopedPlayerWriteLock&) = delete;
    ScopedPlayerWriteLock& operator=(const ScopedPlayerWriteLock&) = delete;
    ScopedPlayerWriteLock& operator=(ScopedPlayerWriteLock&&) = delete;
    ~ScopedPlayerWriteLock() { Dispose(); }

    void Dispose();

private:
    Project* project_;
};

} // namespace ostra
