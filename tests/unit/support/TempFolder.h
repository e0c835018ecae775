#pragma once
// A fresh folder of the test's own under the system's temporary folder, removed with all it holds
// when the object goes. Throws when no folder can be made, failing the test that wanted it.

#include <string>
#include <string_view>

namespace support {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const;
    // Writes a file directly inside the folder and gives its path.
    std::string Write(std::string_view name, std::string_view content) const;

  private:
    std::string path_;
};

} // namespace support
