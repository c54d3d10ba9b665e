/*
 * Keeps sample data in one variant of three vector types or nothing, and answers size, byte view
 * and hash from it. Each data constructor moves its vector in, records the matching kind and then
 * hashes the bytes. RawBytes underlies Pointer, GetDataHash and GetSpan, so they see the same
 * memory. Serialize handles kind, array and hash in that order, because the kind decides which
 * array type is read next.
 */
#include "model/base/Blob.h"

#include "model/base/Fnv.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

Blob::Blob(std::vector<uint8_t> data) : data_(std::move(data)), dataType_(TypeByte)
{
    hash_ = GetDataHash();
}

Blob::Blob(std::vector<int16_t> data) : data_(std::move(data)), dataType_(TypeShort)
{
    hash_ = GetDataHash();
}

Blob::Blob(std::vector<float> data) : data_(std::move(data)), dataType_(TypeFloat)
{
    hash_ = GetDataHash();
}

const std::shared_ptr<const Blob>& Blob::Empty()
{
    static const std::shared_ptr<const Blob> empty = std::make_shared<const Blob>();
    return empty;
}

int32_t Blob::Size() const
{
    return std::visit(
        [](const auto& v) -> int32_t {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return 0;
            else
                return static_cast<int32_t>(v.size());
        },
        data_);
}

// Three int16_t samples give a span of 6 bytes in the machine's own byte order, while Size counts
// 3. The span points into the vector inside data_, so it must not outlive the blob.
std::span<const uint8_t> Blob::RawBytes() const
{
    return std::visit(
        [](const auto& v) -> std::span<const uint8_t> {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return {};
            else
                return {reinterpret_cast<const uint8_t*>(v.data()), v.size() * sizeof(v[0])};
        },
        data_);
}

const void* Blob::Pointer() const
{
    return IsEmpty() ? nullptr : RawBytes().data();
}

// IsEmpty tests for monostate, not for zero length: a blob built from an empty vector passes this
// check and hashes to fnv::Init64, while one without data gives 0.
int64_t Blob::GetDataHash() const
{
    if (IsEmpty())
        return 0;
    return static_cast<int64_t>(fnv::FNV64(RawBytes(), fnv::Init64));
}

std::string Blob::ToString() const
{
    return std::to_string(Size()) + " bytes (" + dataType_.ToString() + ")";
}

void Blob::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(dataType_);
    if (buffer.IsReading()) {
        if (dataType_ == TypeByte) {
            std::vector<uint8_t> bytes;
            buffer.Serialize(bytes);
            data_ = std::move(bytes);
        } else if (dataType_ == TypeShort || dataType_ == TypeFloat) {
            // Short and float arrays can be stored as missing. The blob then holds monostate but
            // keeps its kind, so IsEmpty is true while DataType still says short or float; the
            // last write branch below recognises that pair.
            auto read = [&](auto array) {
                buffer.Serialize(array);
                if (array)
                    data_ = std::move(*array);
                else
                    data_ = std::monostate();
            };
            if (dataType_ == TypeShort)
                read(std::optional<std::vector<int16_t>>());
            else
                read(std::optional<std::vector<float>>());
        } else if (dataType_ == TypeNull) {
            data_ = std::monostate();
        } else {
            // Without a known kind the length of what follows is unknown.
            throw CorruptedDataError("unknown blob kind " + dataType_.ToString());
        }
    } else if (auto* bytes = std::get_if<std::vector<uint8_t>>(&data_)) {
        buffer.Serialize(*bytes);
    } else if (auto* shorts = std::get_if<std::vector<int16_t>>(&data_)) {
        buffer.Serialize(*shorts);
    } else if (auto* floats = std::get_if<std::vector<float>>(&data_)) {
        buffer.Serialize(*floats);
    } else if (dataType_ == TypeShort || dataType_ == TypeFloat) {
        // A loaded blob whose array was stored as missing writes it so again.
        int32_t missing = -1;
        buffer.Serialize(missing);
    }
    buffer.Serialize(hash_);
}

} // namespace ostra
