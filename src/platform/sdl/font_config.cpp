#include "platform/sdl/font_config.h"

#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool started = false;

// Whether fontconfig can keep a cache in `folder`: it can write there, or make it in the
// nearest folder above that exists.
bool CacheFolderUsable(std::string folder) {
  while (access(folder.c_str(), F_OK) != 0) {
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return false;
    folder.resize(slash == 0 ? 1 : slash);
  }
  return access(folder.c_str(), W_OK) == 0;
}

bool AnyCacheFolderUsable(FcConfig* config) {
  FcStrList* folders = FcConfigGetCacheDirs(config);
  bool usable = false;
  while (const FcChar8* folder = FcStrListNext(folders)) {
    if (CacheFolderUsable(reinterpret_cast<const char*>(folder))) usable = true;
  }
  FcStrListDone(folders);
  return usable;
}

// `text` as XML character data.
std::string XmlText(const std::string& text) {
  std::string xml;
  for (const char c : text) {
    if (c == '&')
      xml += "&amp;";
    else if (c == '<')
      xml += "&lt;";
    else if (c == '>')
      xml += "&gt;";
    else
      xml += c;
  }
  return xml;
}

// A fresh temporary folder added to the cache folders fontconfig may write: without one it
// complains once for each font folder it finds no cache for. Empty when none could be made.
std::string AddTemporaryCache(FcConfig* config) {
  const char* temporaryRoot = std::getenv("TMPDIR");
  std::string folder =
      std::string(temporaryRoot != nullptr && *temporaryRoot != '\0' ? temporaryRoot : "/tmp") +
      "/kestrova-fontconfig-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return "";
  const std::string xml = "<fontconfig><cachedir>" + XmlText(folder) + "</cachedir></fontconfig>";
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse);
  // Its fonts are never looked for again, so nothing is written there once they are loaded.
  FcConfigSetRescanInterval(config, 0);
  return folder;
}

void RemoveFolder(const std::string& folder) {
  if (DIR* entries = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(entries)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") unlinkat(dirfd(entries), entry->d_name, 0);
    }
    closedir(entries);
  }
  rmdir(folder.c_str());
}

}  // namespace

void StartFontconfig() {
  if (started) return;
  started = true;
  FcConfig* config = FcInitLoadConfig();
  if (config != nullptr && AnyCacheFolderUsable(config)) {
    FcConfigDestroy(config);
    config = nullptr;
  }
  if (config == nullptr) {
    FcInit();
    return;
  }
  const std::string temporaryCache = AddTemporaryCache(config);
  // The current configuration holds a reference of its own.
  if (FcConfigBuildFonts(config)) FcConfigSetCurrent(config);
  FcConfigDestroy(config);
  // What fontconfig wrote there is in its memory now: the folder goes at once, so that even a
  // run killed later leaves nothing of it.
  if (!temporaryCache.empty()) RemoveFolder(temporaryCache);
}

void StopFontconfig() {
  if (!started) return;
  started = false;
  FcFini();
}
