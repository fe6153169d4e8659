#pragma once
// Where the exchange-file dialog opens. A portable copy opens in its own folder, where its player
// keeps everything. An installed copy keeps its files in a hidden per-user folder that no player
// would look in, so it opens where exchange files were last chosen, at first in the documents folder.

#include <string>

#include "misc/platform.h"

namespace ks {

// The small file in the tool's folder that remembers the last folder: kitsmith.dat stays as older
// versions read it.
inline constexpr const char* ExchangeFolderFileName = "exchange_folder.txt";

// The folder the dialog opens in, UTF-8, without trailing separator.
std::string ExchangeStartFolder(const Platform& platform);

// Remembers the folder of the file chosen in the dialog, for an installed copy only. A failure to
// write it costs only the convenience and is not reported.
void RememberExchangeFolder(const Platform& platform, const std::string& chosenFile);

}  // namespace ks
