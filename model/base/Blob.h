#pragma once
// An immutable array of 8-bit, 16-bit or float samples with the hash of its
// element kind and a 64-bit content hash. A blob never changes after it is
// built or loaded (new sample data makes a new blob), which is what lets undo
// snapshots share blobs with the live model. Its array never moves, so the
// sound engine may read it in place while it plays.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "model/base/HashName.h"

namespace ostra {

class ProjectBuffer;

class Blob {
public:
    static constexpr HashName TypeNull{"null"};
    static constexpr HashName TypeByte{"byte"};
    static constexpr HashName TypeShort{"short"};
    static constexpr HashName TypeFloat{"float"};

    Blob() = default;
    explicit Blob(std::vector<uint8_t> data);
    explicit Blob(std::vector<int16_t> data);
    explicit Blob(std::vector<float> data);

    static const std::shared_ptr<const Blob>& Empty();

    HashName DataType() const { return dataType_; }
    int32_t Size() const;
    int64_t Hash() const { return hash_; }
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(data_); }
    const void* Pointer() const;

    // The raw bytes viewed as elements of T; empty without data.
    template <typename T>
    std::span<const T> GetSpan() const
    {
        const auto bytes = RawBytes();
        return {reinterpret_cast<const T*>(bytes.data()), bytes.size() / sizeof(T)};
    }

    int64_t GetDataHash() const;
    // The array already stays where it is for the blob's whole life.
    void PinData() {}
    void UnpinData() {}

    std::string ToString() const;

    // Fills an empty blob when reading; a loaded blob keeps the stored hash.
    void Serialize(ProjectBuffer& buffer);

private:
    std::span<const uint8_t> RawBytes() const;

    std::variant<std::monostate, std::vector<uint8_t>, std::vector<int16_t>, std::vector<float>> data_;
    int64_t hash_ = 0;
    HashName dataType_ = TypeNull;
};

} // namespace ostra
