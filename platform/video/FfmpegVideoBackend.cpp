/*
 * Opens a local video with FFmpeg and turns it into RGBA pictures for a texture. All work happens
 * inside the caller's own calls: opening a stream only stores its url, the first status query
 * opens the container and decoder, and each render request then decodes as far as it needs.
 * Playback keeps two pictures, the one on show and the next one, which waits until its time comes.
 * Both are filled from a single read position that only moves forward, so going back means seeking
 * to the start and decoding again.
 */
#include "platform/video/FfmpegVideoBackend.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// These deleters let `unique_ptr` own FFmpeg's objects. The FFmpeg functions that take a pointer
// to a pointer null only the local copy, which is enough because the owner is letting go of it
// anyway.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// `av_strerror` fills the buffer with a message even for codes it does not know, so there is some
// text to report.
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Only local files: a plain path, or a file:// URL. Other schemes (FFmpeg would fetch http, rtmp,
// ...) are refused, and the demuxer is held to the file protocol as well.
bool LocalPath(const std::string& url, std::string& path) {
    constexpr std::string_view kFileScheme = "file://";
    if (url.rfind(kFileScheme, 0) == 0) {
        path = url.substr(kFileScheme.size());
        return !path.empty();
    }
    if (url.find("://") != std::string::npos) return false;
    path = url;
    return !path.empty();
}

class FfmpegStream final : public engine::VideoStream {
public:
    FfmpegStream(std::string url, FfmpegVideoBackend::Mode mode) : _url(std::move(url)), _mode(mode) {}

    // The first call does the whole opening and blocks until it is done. The result is then kept,
    // so a failed stream is not tried again. Size and length are meaningful only once this has
    // returned Prepared.
    engine::VideoStreamStatus Status() override {
        if (_status == engine::VideoStreamStatus::Preparing) _status = OpenAll() ? engine::VideoStreamStatus::Prepared
                                                                                 : engine::VideoStreamStatus::Failed;
        return _status;
    }
    std::string Error() const override { return _error; }
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    double Length() const override { return _length; }

    // Shows the last picture whose time is not after `seconds`. With pictures at 0, 0.04, 0.08 and
    // 0.12 s, the first on show and 0.1 asked for, 0.04 and 0.08 are taken in turn, 0.12 stays
    // pending, and only 0.08 is converted.
    void RenderFrame(double seconds, engine::Texture& target) override {
        if (_mode != FfmpegVideoBackend::Mode::Decode || !_codec) return;
        bool changed = false;
        if (!_hasCurrent || seconds < _currentTime) {
            Rewind();
            if (!Decode(*_current, _currentTime)) return;
            _hasCurrent = changed = true;
        }
        // Every frame up to the one due is decoded; only that one is converted.
        for (;;) {
            // A picture decoded too early in a previous call is still waiting here and must be
            // used before another is decoded, or it would be lost.
            if (!_hasPending) {
                if (!Decode(*_pending, _pendingTime)) break;  // the end: the last picture stays
                _hasPending = true;
            }
            if (_pendingTime > seconds) break;
            // Swaps the owners, not the pixels; the old picture's frame is reused for the next
            // decode.
            std::swap(_current, _pending);
            _currentTime = _pendingTime;
            _hasPending = false;
            changed = true;
        }
        // A picture is written when it changed, or when the texture is not the one last written.
        if (changed || &target != _written || target.Revision() != _writtenRevision) {
            Convert(*_current, target);
            _written = &target;
            // Read after the conversion, so that the stream's own write does not look like someone
            // else's on the next call.
            _writtenRevision = target.Revision();
        }
    }

private:
    bool Fail(std::string why) {
        _error = std::move(why);
        return false;
    }

    bool OpenAll() {
        std::string path;
        if (!LocalPath(_url, path)) return Fail("not a local file");
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        AVFormatContext* raw = nullptr;
        // Always through the file protocol: a cached name such as "promo:2.mp4" would otherwise
        // read as a protocol prefix.
        const std::string source = "file:" + path;
        const int opened = avformat_open_input(&raw, source.c_str(), nullptr, &options);
        // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or
        // not the opening worked.
        av_dict_free(&options);
        if (opened < 0) return Fail("cannot open: " + AvError(opened));
        // Owned only from here: on failure `avformat_open_input` has already freed the context.
        _format.reset(raw);
        if (const int r = avformat_find_stream_info(_format.get(), nullptr); r < 0)
            return Fail("cannot read the streams: " + AvError(r));
        const AVCodec* decoder = nullptr;
        _streamIndex = av_find_best_stream(_format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (_streamIndex < 0 || !decoder) return Fail("no video stream");
        const AVStream* stream = _format->streams[_streamIndex];
        _width = stream->codecpar->width;
        _height = stream->codecpar->height;
        if (_width <= 0 || _height <= 0) return Fail("the video stream has no picture size");
        _timeBase = av_q2d(stream->time_base);
        // Streams need not start at zero. With a time base of 1/90000 and a start of 9000, a
        // picture stamped 99000 is due at (99000 - 9000) / 90000 = 1 s.
        _startPts = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        // The stream's duration counts in its own time base, the container's in microseconds
        // (2500000 is 2.5 s). The stream's is preferred, the container's is the fallback.
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            _length = static_cast<double>(stream->duration) * _timeBase;
        else if (_format->duration != AV_NOPTS_VALUE && _format->duration > 0)
            _length = static_cast<double>(_format->duration) / AV_TIME_BASE;
        // Written as a negation so that a NaN length fails too.
        if (!(_length > 0.0)) return Fail("the container gives no duration");
        // `_codec` stays null in this mode, and no packet, frame or scaler is made.
        if (_mode == FfmpegVideoBackend::Mode::DurationOnly) return true;

        _codec.reset(avcodec_alloc_context3(decoder));
        if (!_codec) return Fail("out of memory");
        if (const int r = avcodec_parameters_to_context(_codec.get(), stream->codecpar); r < 0)
            return Fail("bad codec parameters: " + AvError(r));
        if (const int r = avcodec_open2(_codec.get(), decoder, nullptr); r < 0)
            return Fail("cannot open the decoder: " + AvError(r));
        _packet.reset(av_packet_alloc());
        _current.reset(av_frame_alloc());
        _pending.reset(av_frame_alloc());
        if (!_packet || !_current || !_pending) return Fail("out of memory");
        // Prepared means the first picture can be shown.
        if (!Decode(*_current, _currentTime)) {
            // Without a codec, `RenderFrame` returns at once on this failed stream.
            _codec.reset();
            return Fail(_error.empty() ? "no picture in the video stream" : _error);
        }
        _hasCurrent = true;
        return true;
    }

    void Rewind() {
        av_seek_frame(_format.get(), _streamIndex, _startPts, AVSEEK_FLAG_BACKWARD);
        // The decoder still holds pictures from the old position, and once drained it takes no new
        // packets until it is flushed.
        avcodec_flush_buffers(_codec.get());
        _draining = _hasCurrent = _hasPending = false;
        _lastTime = -1.0;
    }

    // The next picture in stream order and its time in seconds from the start; false at the end.
    bool Decode(AVFrame& frame, double& time) {
        // Asks the decoder first and reads the file only when it wants more input: one picture may
        // need several packets, and one packet may release several pictures.
        for (;;) {
            const int got = avcodec_receive_frame(_codec.get(), &frame);
            if (got == 0) {
                const std::int64_t pts = frame.best_effort_timestamp;
                // A picture without a timestamp is placed 1/30 s after the one before it, so 2.0 s
                // is followed by about 2.033 s.
                time = pts == AV_NOPTS_VALUE ? _lastTime + 1.0 / 30.0 : static_cast<double>(pts - _startPts) * _timeBase;
                _lastTime = time;
                return true;
            }
            if (got != AVERROR(EAGAIN)) {
                if (got != AVERROR_EOF) _error = "decoding failed: " + AvError(got);
                return false;
            }
            const int read = av_read_frame(_format.get(), _packet.get());
            if (read < 0) {
                if (_draining) return false;
                _draining = true;
                // A null packet tells the decoder that no more input follows, so it releases the
                // pictures it was holding back for reordering. The loop then collects them until
                // `AVERROR_EOF`.
                avcodec_send_packet(_codec.get(), nullptr);
                continue;
            }
            if (_packet->stream_index == _streamIndex) avcodec_send_packet(_codec.get(), _packet.get());
            // Each successful read hands over a reference, so packets of other streams, such as
            // sound, are released here as well.
            av_packet_unref(_packet.get());
        }
    }

    void Convert(const AVFrame& frame, engine::Texture& target) {
        // `sws_getCachedContext` returns the old scaler if it still fits, or frees it and makes
        // another. Ownership is released first so that it is not freed twice. A picture whose size
        // changes mid-stream is still scaled to `_width` x `_height`.
        _scaler.reset(sws_getCachedContext(_scaler.release(), frame.width, frame.height,
                                           static_cast<AVPixelFormat>(frame.format), _width, _height, AV_PIX_FMT_RGBA,
                                           SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!_scaler) return;
        // Four bytes a pixel with no padding between rows: 640 x 360 takes 921600 bytes in rows of
        // 2560. The casts come before the product so that it is not computed in `int`.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4);
        std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {_width * 4, 0, 0, 0};
        sws_scale(_scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
        target.SetPixels(_width, _height, std::move(rgba));
    }

    std::string _url;
    FfmpegVideoBackend::Mode _mode;
    engine::VideoStreamStatus _status = engine::VideoStreamStatus::Preparing;
    std::string _error;
    int _width = 0;
    int _height = 0;
    double _length = 0.0;
    double _timeBase = 0.0;
    std::int64_t _startPts = 0;
    int _streamIndex = -1;

    // Filled by `OpenAll`, except the scaler, which the first conversion makes.
    std::unique_ptr<AVFormatContext, FormatCloser> _format;
    std::unique_ptr<AVCodecContext, CodecFreer> _codec;
    std::unique_ptr<AVPacket, PacketFreer> _packet;
    std::unique_ptr<AVFrame, FrameFreer> _current;
    std::unique_ptr<AVFrame, FrameFreer> _pending;
    std::unique_ptr<SwsContext, ScalerFreer> _scaler;
    double _currentTime = 0.0;
    double _pendingTime = 0.0;
    double _lastTime = -1.0;
    bool _hasCurrent = false;
    bool _hasPending = false;
    bool _draining = false;
    // Not owned and only compared, never dereferenced, so the texture may be gone by then.
    const engine::Texture* _written = nullptr;
    std::uint64_t _writtenRevision = 0;
};

}  // namespace

// Does not touch the file, so a bad url shows up in the stream's status, not here.
std::unique_ptr<engine::VideoStream> FfmpegVideoBackend::Open(const std::string& url) {
    return std::make_unique<FfmpegStream>(url, _mode);
}

}  // namespace platform
