#pragma once

#include <filesystem>
#include <string>

namespace varko {

// Settings hold paths as 8-bit (UTF-8) text; the file system takes paths.
inline std::filesystem::path PathFromText(const std::string& text)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::path(text);
#endif
}

inline std::string TextFromPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

} // namespace varko
