// Description benchmarks, all measured in one run on the same files:
//   1. parse+compact throughput of the description reader against libcups'
//      ppdOpenFile (MB of description text per second, and their ratio);
//   2. loading from the BPD cache file (freshness test included) against
//      parse+compact of the same file (median ratio over the files).
//
//   descbench [-r ROUNDS] PATH...    files, or folders searched for *.ppd
//
// Each file is measured ROUNDS times per method (default 3), the best time
// counts; the rounds of one file run back to back so all methods see the
// file in the page cache. Writes BPD files beside the description files.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// The PPD functions of libcups are deprecated; they are the reference parser here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include "devtools/tool_args.h"
#include "ppd/description.h"

namespace {

typedef std::chrono::steady_clock Clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void Collect(const std::filesystem::path& path, std::vector<std::string>* pFiles)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        pFiles->push_back(path.string());
        return;
    }
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        for (char& c : ext)
            c = char(tolower(static_cast<unsigned char>(c)));
        if (ext == ".ppd" && it->is_regular_file(ec))
            pFiles->push_back(it->path().string());
    }
}

struct FileTimes {
    size_t cbText;
    double ours;   // parse+compact
    double cups;   // ppdOpenFile + ppdClose
    double cache;  // load from a fresh cache file; 0 when the file cannot be cached
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times one file; false when either parser refuses it.
bool MeasureFile(const std::string& path, int cRounds, FileTimes* pTimes)
{
    std::u16string path16 = ToolUtf16(path);
    std::error_code ec;
    pTimes->cbText = size_t(std::filesystem::file_size(path, ec));
    if (ec)
        return false;
    pTimes->ours = pTimes->cups = pTimes->cache = 1e30;
    for (int r = 0; r < cRounds; ++r) {
        Clock::time_point t0 = Clock::now();
        PrinterDescription* pDesc = BuildDescriptionFromFile(path16.c_str());
        if (pDesc)
            FreeDescription(pDesc);
        Clock::time_point t1 = Clock::now();
        ppd_file_t* pPpd = ppdOpenFile(path.c_str());
        if (pPpd)
            ppdClose(pPpd);
        Clock::time_point t2 = Clock::now();
        if (!pDesc || !pPpd)
            return false;
        pTimes->ours = std::min(pTimes->ours, Seconds(t1 - t0));
        pTimes->cups = std::min(pTimes->cups, Seconds(t2 - t1));
    }
    // The first load writes the cache file when needed.
    BOOL bFromCache = FALSE;
    if (PrinterDescription* pDesc = LoadDescriptionEx(path16.c_str(), &bFromCache))
        FreeDescription(pDesc);
    for (int r = 0; r < cRounds; ++r) {
        Clock::time_point t0 = Clock::now();
        PrinterDescription* pDesc = LoadDescriptionEx(path16.c_str(), &bFromCache);
        Clock::time_point t1 = Clock::now();
        if (pDesc)
            FreeDescription(pDesc);
        if (!pDesc || !bFromCache) {
            pTimes->cache = 0;
            break;
        }
        pTimes->cache = std::min(pTimes->cache, Seconds(t1 - t0));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int cRounds = 3;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "-r") && i + 1 < argc)
            cRounds = atoi(argv[++i]);
        else
            Collect(argv[i], &files);
    }
    if (files.empty() || cRounds < 1) {
        fprintf(stderr, "usage: descbench [-r ROUNDS] PATH...\n");
        return 2;
    }
    std::sort(files.begin(), files.end());

    std::vector<FileTimes> times;
    std::vector<double> cacheRatios;
    size_t cRefused = 0, cUncached = 0;
    for (const std::string& file : files) {
        FileTimes t = {};
        if (!MeasureFile(file, cRounds, &t)) {
            ++cRefused;
            continue;
        }
        times.push_back(t);
        if (t.cache > 0)
            cacheRatios.push_back(t.ours / t.cache);
        else
            ++cUncached;
    }
    if (times.empty()) {
        fprintf(stderr, "descbench: no file could be measured\n");
        return 1;
    }

    double cb = 0, ours = 0, cups = 0, cache = 0;
    size_t cCached = 0;
    for (const FileTimes& t : times) {
        cb += double(t.cbText);
        ours += t.ours;
        cups += t.cups;
        if (t.cache > 0) {
            cache += t.cache;
            ++cCached;
        }
    }
    double mbOurs = cb / 1e6 / ours, mbCups = cb / 1e6 / cups;
    printf("files: %zu measured (%.1f MB of description text), %zu refused by a parser, best of %d rounds\n",
           times.size(), cb / 1e6, cRefused, cRounds);
    printf("parse+compact: %.1f MB/s; libcups ppdOpenFile: %.1f MB/s; ratio %.2fx (target >= 5x)\n", mbOurs, mbCups,
           mbOurs / mbCups);
    if (!cacheRatios.empty()) {
        std::sort(cacheRatios.begin(), cacheRatios.end());
        printf("cache load vs parse+compact: median %.1fx faster over %zu files (min %.1fx, max %.1fx; "
               "mean load %.1f us) (target >= 10x)\n",
               Median(cacheRatios), cacheRatios.size(), cacheRatios.front(), cacheRatios.back(),
               cache / double(cCached) * 1e6);
    }
    if (cUncached)
        printf("%zu files without a usable cache file (no FileVersion, or the folder is not writable)\n", cUncached);
    return 0;
}

#pragma GCC diagnostic pop
