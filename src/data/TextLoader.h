// The second link of the data-file chain: bytes to text. UTF-8, with or without a byte-order
// mark; UTF-16 after a byte-order mark (FE FF big-endian, FF FE little-endian) is turned into
// UTF-8 as well. Bytes that are not valid text leave the previous text in place.
#pragma once

#include <string>
#include <string_view>

#include "data/BaseLoader.h"

namespace rf {

class TextLoader : public BaseLoader {
  public:
    TextLoader();

    // Decodes `bytes` into _data. On failure logs "[TextLoader] load data error : " to the
    // platform's error log, keeps the previous text and returns false.
    bool loadData(std::string_view bytes) override;

    const std::string& data() const { return _data; }

  protected:
    std::string _data;  // UTF-8 text of the last successful load
};

}  // namespace rf
