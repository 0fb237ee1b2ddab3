// The LAME encoder and the header frame it writes first: the "Info" frame with the
// gapless fields (encoder delay, padding) that decoders use to cut the codec's own
// lead-in and tail. For a loop the fields are widened over the extra samples fed in
// around the seam, and the header's checksum is computed again.
#include "tools/soundgen/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;

namespace lark::soundgen {

namespace {

// Samples of the loop's other end fed in on each side of it: two granules, more
// than the codec's window reaches across.
constexpr int kLoopRoll = 1152;
// Both gapless fields are 12 bits wide.
constexpr int kMaxGaplessField = 4095;

// The encoder fills shared tables while it sets itself up.
std::mutex& lameSetupMutex()
{
    static std::mutex mutex;
    return mutex;
}

// CRC-16 with the polynomial 0x8005, bits taken low first, as the header uses.
std::uint16_t crc16(const std::uint8_t* data, std::size_t size)
{
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xa001) : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

// Offset of the "LAME" extension inside the frame at `frame`, or -1.
long lameExtension(const std::uint8_t* frame, std::size_t size)
{
    if (size < 4 || frame[0] != 0xff || (frame[1] & 0xe0) != 0xe0) {
        return -1;
    }
    const bool mpeg1 = ((frame[1] >> 3) & 3) == 3;
    const bool mono = ((frame[3] >> 6) & 3) == 3;
    const bool crc = (frame[1] & 1) == 0;
    std::size_t at = 4 + (crc ? 2 : 0) + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (at + 8 > size) {
        return -1;
    }
    const std::string magic(reinterpret_cast<const char*>(frame + at), 4);
    if (magic != "Info" && magic != "Xing") {
        return -1;
    }
    const std::uint32_t flags = (std::uint32_t(frame[at + 4]) << 24) | (std::uint32_t(frame[at + 5]) << 16) |
                                (std::uint32_t(frame[at + 6]) << 8) | frame[at + 7];
    at += 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    if (at + 36 > size || std::string(reinterpret_cast<const char*>(frame + at), 4) != "LAME") {
        return -1;
    }
    return static_cast<long>(at);
}

void gaplessFields(const std::uint8_t* lame, int* delay, int* padding)
{
    *delay = (lame[21] << 4) | (lame[22] >> 4);
    *padding = ((lame[22] & 0x0f) << 8) | lame[23];
}

std::int16_t toPcm(float v)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

struct Lame {
    lame_t handle = nullptr;
    ~Lame()
    {
        if (handle) {
            std::lock_guard<std::mutex> lock(lameSetupMutex());
            lame_close(handle);
        }
    }
};

} // namespace

bool encodeMp3(const Samples& samples, int kbps, bool loop, std::vector<std::uint8_t>* mp3, std::string* error)
{
    const std::size_t frames = samples.frames();
    const auto channels = static_cast<std::size_t>(samples.channels);
    if (frames == 0 || (channels != 1 && channels != 2)) {
        *error = "nothing to encode";
        return false;
    }
    const std::size_t roll = loop ? kLoopRoll : 0;
    std::vector<std::int16_t> pcm((frames + 2 * roll) * channels);
    // The loop's end before its start and its start after its end, wrapping as often
    // as a very short loop needs.
    for (std::size_t i = 0; i < frames + 2 * roll; ++i) {
        const std::size_t from = (i + frames * (roll / frames + 1) - roll) % frames;
        for (std::size_t c = 0; c < channels; ++c) {
            pcm[i * channels + c] = toPcm(samples.data[from * channels + c]);
        }
    }

    Lame lame;
    {
        std::lock_guard<std::mutex> lock(lameSetupMutex());
        lame.handle = lame_init();
        if (!lame.handle) {
            *error = "the MP3 encoder cannot start";
            return false;
        }
        lame_set_num_channels(lame.handle, static_cast<int>(channels));
        lame_set_in_samplerate(lame.handle, samples.rate);
        // Without this the encoder picks its own rate for low bit rates.
        lame_set_out_samplerate(lame.handle, samples.rate);
        lame_set_mode(lame.handle, channels == 1 ? MONO : JOINT_STEREO);
        lame_set_VBR(lame.handle, vbr_off);
        lame_set_brate(lame.handle, kbps);
        lame_set_quality(lame.handle, 2);
        lame_set_bWriteVbrTag(lame.handle, 1);
        if (lame_init_params(lame.handle) < 0) {
            *error = "the MP3 encoder refuses " + std::to_string(kbps) + " kbit/s at " + std::to_string(samples.rate) +
                     " Hz";
            return false;
        }
    }

    const std::size_t inFrames = frames + 2 * roll;
    mp3->assign(inFrames * 5 / 4 + 7200, 0);
    int written = 0;
    if (channels == 1) {
        written = lame_encode_buffer(lame.handle, pcm.data(), pcm.data(), static_cast<int>(inFrames), mp3->data(),
                                     static_cast<int>(mp3->size()));
    } else {
        written = lame_encode_buffer_interleaved(lame.handle, pcm.data(), static_cast<int>(inFrames), mp3->data(),
                                                 static_cast<int>(mp3->size()));
    }
    if (written < 0) {
        *error = "the MP3 encoder failed (" + std::to_string(written) + ")";
        return false;
    }
    const int flushed = lame_encode_flush(lame.handle, mp3->data() + written, static_cast<int>(mp3->size()) - written);
    if (flushed < 0) {
        *error = "the MP3 encoder failed at the end (" + std::to_string(flushed) + ")";
        return false;
    }
    mp3->resize(static_cast<std::size_t>(written + flushed));

    // The encoder left room for its header frame at the start and fills it in only
    // now that it knows the length.
    std::vector<std::uint8_t> tag(8192);
    const std::size_t tagSize = lame_get_lametag_frame(lame.handle, tag.data(), tag.size());
    const long ext = lameExtension(tag.data(), tagSize);
    if (tagSize == 0 || tagSize > mp3->size() || ext < 0) {
        *error = "the MP3 encoder wrote no gapless header";
        return false;
    }
    std::uint8_t* lameExt = tag.data() + ext;
    int delay = 0, padding = 0;
    gaplessFields(lameExt, &delay, &padding);
    if (roll > 0) {
        delay += static_cast<int>(roll);
        padding += static_cast<int>(roll);
        if (delay > kMaxGaplessField || padding > kMaxGaplessField) {
            *error = "the loop's seam does not fit the gapless header";
            return false;
        }
        lameExt[21] = static_cast<std::uint8_t>(delay >> 4);
        lameExt[22] = static_cast<std::uint8_t>(((delay & 0x0f) << 4) | (padding >> 8));
        lameExt[23] = static_cast<std::uint8_t>(padding & 0xff);
        const std::uint16_t crc = crc16(tag.data(), static_cast<std::size_t>(ext) + 34);
        lameExt[34] = static_cast<std::uint8_t>(crc >> 8);
        lameExt[35] = static_cast<std::uint8_t>(crc & 0xff);
    }
    std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), mp3->begin());
    return true;
}

bool readGaplessInfo(const std::vector<std::uint8_t>& mp3, int* delay, int* padding)
{
    const long ext = lameExtension(mp3.data(), std::min<std::size_t>(mp3.size(), 8192));
    if (ext < 0) {
        return false;
    }
    const std::uint8_t* lameExt = mp3.data() + ext;
    const std::uint16_t crc = crc16(mp3.data(), static_cast<std::size_t>(ext) + 34);
    if (((lameExt[34] << 8) | lameExt[35]) != crc) {
        return false;
    }
    gaplessFields(lameExt, delay, padding);
    return true;
}

bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error)
{
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
    }
    const fs::path temporary = target.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            *error = "cannot write " + temporary.string();
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        *error = "cannot write " + path + " (" + ec.message() + ")";
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace lark::soundgen
