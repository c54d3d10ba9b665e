/*
 * Opens GIF bytes, decodes frames on a worker thread and moves them into a texture during
 * rendering. The resource and file loaders hand their bytes to LoadGifFromBytes, which sizes the
 * frame buffers before the worker starts. From then on a Frame's Time is the hand-over: negative
 * means free for the worker to fill, zero or more means ready to be shown. Tick advances the
 * clock, while UploadDueFrame compares it with those times, frees what is used up and wakes the
 * worker. Unloading has to join the worker before the decoder, buffers or bytes go away.
 */
#include "controls/images/GifImageBox.h"

#include <fstream>
#include <iterator>

#include "platform/Resources.h"
#include "platform/media/Gif.h"
#include "platform/log/Log.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/RoundedCornerColors.h"
#include "render/Theme.h"
#include "render/TextureFormat.h"

namespace ostra {

GifImageBox::GifImageBox(const ControlContext& ctx) : ImageBox(ctx, std::string())
{
    SetClipRegionEnabled(true);
    SetClipRegionRoundedCorners(GetTheme().CornerRadius, RoundedRectangleSides::AllSides,
                                RoundedCornerColors(Theme::LightGreyColor1), RoundedClipRegionOption::Outline);
    RequestTickEnabled(true);
}

// The worker must be joined here, while the members it uses still exist; destroying a joinable
// std::thread would end the program.
GifImageBox::~GifImageBox() { Dispose(); }

void GifImageBox::Dispose()
{
    UnloadGif(true);
    if (bmp) {
        bmp->Dispose();
        bmp.reset();
    }
}

bool GifImageBox::LoadGifFromResource(const std::string& name)
{
    const auto bytes = Resources::Find(name);
    if (!bytes) {
        Log::LogMessage(LogSeverity::Warning, "GIF resource not found: " + name);
        UnloadGif(false);
        return false;
    }
    return LoadGifFromBytes(std::vector<uint8_t>(bytes->begin(), bytes->end()));
}

bool GifImageBox::LoadGifFromFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::LogMessage(LogSeverity::Warning, "Cannot read GIF file: " + path);
        UnloadGif(false);
        return false;
    }
    return LoadGifFromBytes(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
}

bool GifImageBox::LoadGifFromBytes(std::vector<uint8_t> bytes)
{
    // Joins the previous worker before its bytes are replaced. Passing false keeps the texture, so
    // a GIF of the same size can reuse it.
    UnloadGif(false);
    // The decoder is opened on a pointer into this vector, so the bytes stay in the member until
    // the decoder is closed.
    imageData = std::move(bytes);
    gif = imageData.empty() ? nullptr : Gif::Open(imageData.data(), imageData.size(), 1);
    if (!gif) {
        // The box stays black and no decoder thread starts.
        Log::LogMessage(LogSeverity::Warning, "Cannot open GIF image");
        imageData.clear();
        MarkDirty();
        return false;
    }
    sizeX = Gif::GetWidth(gif);
    sizeY = Gif::GetHeight(gif);
    time = -1.0f;
    shownFrameTime = -1.0f;
    if (bmp && bmp->Size() != Point(sizeX, sizeY)) {
        bmp->Dispose();
        bmp.reset();
    }
    // Three bytes per pixel without row padding: 320 by 200 gives 192000 bytes per buffer. This is
    // done before the worker starts, so no lock is needed.
    for (Frame& f : frames) {
        f.Time = -1.0f;
        f.Buffer.assign(size_t(sizeX) * size_t(sizeY) * 3, 0);
    }
    StartDecodeThread();
    MarkDirty();
    return true;
}

void GifImageBox::UnloadGif(bool disposeTexture)
{
    if (gif) {
        StopDecodeThread();
        for (Frame& f : frames) {
            f.Time = -1.0f;
            f.Buffer.clear();
            f.Buffer.shrink_to_fit();
        }
        // Only after the thread has ended: it reads the decoder and the bytes.
        Gif::Close(gif);
        gif = nullptr;
        imageData.clear();
    }
    if (disposeTexture && bmp) {
        bmp->Dispose();
        bmp.reset();
    }
}

void GifImageBox::StartDecodeThread()
{
    {
        // Starting with decodeSignalled set lets the worker fill the empty buffers at once,
        // without waiting for a first upload.
        std::lock_guard<std::mutex> guard(framesLock);
        quitSignalled = false;
        decodeSignalled = true;
    }
    decodeTask = std::thread([this] { DecodeLoop(); });
}

void GifImageBox::StopDecodeThread()
{
    {
        // The flag changes under the mutex, so the worker cannot miss the wake-up between testing
        // its condition and going to sleep.
        std::lock_guard<std::mutex> guard(framesLock);
        quitSignalled = true;
    }
    signal.notify_all();
    if (decodeTask.joinable())
        decodeTask.join();
}

bool GifImageBox::WaitForSignal()
{
    std::unique_lock<std::mutex> guard(framesLock);
    signal.wait(guard, [this] { return quitSignalled || decodeSignalled; });
    if (quitSignalled) {
        quitSignalled = false;
        return true;
    }
    decodeSignalled = false;
    return false;
}

bool GifImageBox::QuitRequested()
{
    // Checked after each decoded frame, so stopping waits for at most the frame in progress and
    // not for the whole ring to fill. Like WaitForSignal, it consumes the request.
    std::lock_guard<std::mutex> guard(framesLock);
    if (!quitSignalled)
        return false;
    quitSignalled = false;
    return true;
}

// A frame's presentation time is the sum of the delays of the frames before
// it, so it keeps growing across repetitions of the animation.
void GifImageBox::DecodeLoop()
{
    // Summed in whole milliseconds so that rounding errors do not build up: three delays of 40
    // give exactly 120, stored as 0.12 seconds.
    int accumulatedMs = 0;
    for (;;) {
        if (WaitForSignal())
            return;
        for (;;) {
            const int delay = Gif::GetFrameDelay(gif);
            Frame* free = nullptr;
            {
                std::lock_guard<std::mutex> guard(framesLock);
                for (Frame& f : frames)
                    if (f.Time < 0.0f) {
                        free = &f;
                        break;
                    }
            }
            if (!free)
                break;
            // A free frame belongs to this thread: the UI never reads its buffer.
            Gif::AdvanceFrame(gif);
            Gif::RenderFrame(gif, free->Buffer.data(), sizeX * 3, 3);
            accumulatedMs += delay;
            {
                // Setting Time publishes the frame, so it comes after the pixels are complete.
                std::lock_guard<std::mutex> guard(framesLock);
                free->Time = float(accumulatedMs) / 1000.0f;
            }
            if (QuitRequested())
                return;
        }
    }
}

int GifImageBox::PendingFrameCount()
{
    std::lock_guard<std::mutex> guard(framesLock);
    int count = 0;
    for (const Frame& f : frames)
        count += f.Time >= 0.0f ? 1 : 0;
    return count;
}

void GifImageBox::Tick(float delta)
{
    ImageBox::Tick(delta);
    if (!gif)
        return;
    // The clock stands still while negative; the first upload sets it to zero, so time spent
    // decoding before that is not counted.
    if (time >= 0.0f)
        time += delta;
    MarkDirty();
}

void GifImageBox::UploadDueFrame(GraphicsBase& g)
{
    // The lock is held through the upload, and the frame is freed only afterwards, so the worker
    // cannot overwrite pixels being copied.
    std::unique_lock<std::mutex> guard(framesLock);
    const float t = std::max(time, 0.0f);
    Frame* due = nullptr;
    // Picks the latest frame that is not in the future. With frames at 0.10, 0.20 and 0.30 and t
    // at 0.25, the one at 0.20 is uploaded, 0.10 is skipped, and both become free.
    for (Frame& f : frames)
        if (f.Time >= 0.0f && f.Time <= t && (!due || t - f.Time < t - due->Time))
            due = &f;
    if (!due)
        return;
    if (!bmp) {
        const bool filter = Dpi().ScaleForWindowFloat(1.0f) > 1.0f;
        const int id = g.CreateTexture(sizeX, sizeY, TextureFormat::Rgb, filter);
        bmp = std::make_unique<Texture>(g, id, sizeX, sizeY, true, filter);
    }
    g.UpdateTexture(bmp->Id(), 0, 0, sizeX, sizeY, std::span<const uint8_t>(due->Buffer), TextureFormat::Rgb);
    shownFrameTime = due->Time;
    const float shown = due->Time;
    for (Frame& f : frames)
        if (f.Time >= 0.0f && f.Time <= shown)
            f.Time = -1.0f;
    decodeSignalled = true;
    time = std::max(time, 0.0f);
    // Unlocked before notifying, so the woken worker does not run straight into a held mutex.
    guard.unlock();
    signal.notify_all();
}

void GifImageBox::OnRender(GraphicsBase& g)
{
    if (gif)
        UploadDueFrame(g);
    ImageBox::OnRender(g);
}

} // namespace ostra
