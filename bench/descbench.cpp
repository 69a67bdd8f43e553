// Description benchmarks, all measured in one run on the same files:
//   1. parse+compact throughput of the description reader against libcups'
//      ppdOpenFile (MB of description text per second, and their ratio), for
//      the first round of each file (cold: a driver parses a description once
//      per process) and for the best round;
//   2. loading from the BPD cache file (freshness test included) against its
//      floor: the last-write times of the description and the cache file, and
//      the cache file opened and read, timed alone (descriptions written in
//      the last 2 seconds also have their version read: give the files an
//      older time, as installed descriptions have);
//   3. loading from the cache against parse+compact (median ratio).
//
//   descbench [-r ROUNDS] PATH...    files, or folders searched for *.ppd
//
// Each file is measured ROUNDS times per method (default 3); the rounds of
// one file run back to back, after one untimed read of the file, so every
// method sees the file in the page cache. Writes BPD files beside the
// description files.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Times of one file in seconds: the first round and the best round.
struct Times {
    double first;
    double best;
};

void Record(Times* pT, int iRound, double t)
{
    if (iRound == 0)
        pT->first = pT->best = t;
    else
        pT->best = std::min(pT->best, t);
}

struct FileTimes {
    size_t cbText;
    Times ours;   // parse+compact
    Times cups;   // ppdOpenFile + ppdClose
    Times cache;  // load from a fresh cache file; best 0 when the file cannot be cached
    Times floor;  // read the cache file and the description's first block
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Reads a file: its first cbMax bytes, all of it when cbMax is 0. The bytes
// go to a buffer of the file's size, freed at once. False when it cannot be read.
bool ReadFile(const std::string& path, size_t cbMax)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    struct stat st;
    bool bOk = fstat(fd, &st) == 0;
    size_t cb = bOk ? size_t(st.st_size) : 0;
    if (cbMax && cb > cbMax)
        cb = cbMax;
    char* p = static_cast<char*>(malloc(cb ? cb : 1));
    size_t cbRead = 0;
    while (bOk && p && cbRead < cb) {
        ssize_t n = read(fd, p + cbRead, cb - cbRead);
        if (n <= 0)
            break;
        cbRead += size_t(n);
    }
    close(fd);
    bOk = bOk && p && cbRead == cb;
    free(p);
    return bOk;
}

// The least a cache load must do: ask for the last-write times of the
// description file and the cache file, and read the whole cache file.
bool ReadCacheFloor(const std::string& path, const std::string& cachePath)
{
    struct stat stDesc, stCache;
    return stat(path.c_str(), &stDesc) == 0 && stat(cachePath.c_str(), &stCache) == 0 && ReadFile(cachePath, 0);
}

std::string CachePath(const std::string& path)
{
    size_t iDot = path.rfind('.');
    return (iDot == std::string::npos ? path : path.substr(0, iDot)) + ".BPD";
}

// Times one file; false when either parser refuses it.
bool MeasureFile(const std::string& path, int cRounds, FileTimes* pTimes)
{
    std::u16string path16 = ToolUtf16(path);
    std::error_code ec;
    pTimes->cbText = size_t(std::filesystem::file_size(path, ec));
    if (ec || !ReadFile(path, 0))
        return false;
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
        Record(&pTimes->ours, r, Seconds(t1 - t0));
        Record(&pTimes->cups, r, Seconds(t2 - t1));
    }
    // The first load writes the cache file when needed.
    BOOL bFromCache = FALSE;
    if (PrinterDescription* pDesc = LoadDescriptionEx(path16.c_str(), &bFromCache))
        FreeDescription(pDesc);
    std::string cachePath = CachePath(path);
    for (int r = 0; r < cRounds; ++r) {
        Clock::time_point t0 = Clock::now();
        PrinterDescription* pDesc = LoadDescriptionEx(path16.c_str(), &bFromCache);
        Clock::time_point t1 = Clock::now();
        if (pDesc)
            FreeDescription(pDesc);
        if (!pDesc || !bFromCache) {
            pTimes->cache.best = 0;
            break;
        }
        Clock::time_point t2 = Clock::now();
        bool bRead = ReadCacheFloor(path, cachePath);
        Clock::time_point t3 = Clock::now();
        if (!bRead) {
            pTimes->cache.best = 0;
            break;
        }
        Record(&pTimes->cache, r, Seconds(t1 - t0));
        Record(&pTimes->floor, r, Seconds(t3 - t2));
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
    // Per file, cache load over its floor: the median is not moved by the few
    // rounds a busy machine preempts.
    std::vector<double> floorRatiosFirst, floorRatiosBest;
    size_t cRefused = 0, cUncached = 0;
    for (const std::string& file : files) {
        FileTimes t = {};
        if (!MeasureFile(file, cRounds, &t)) {
            ++cRefused;
            continue;
        }
        times.push_back(t);
        if (t.cache.best > 0) {
            cacheRatios.push_back(t.ours.best / t.cache.best);
            floorRatiosFirst.push_back(t.cache.first / t.floor.first);
            floorRatiosBest.push_back(t.cache.best / t.floor.best);
        } else
            ++cUncached;
    }
    if (times.empty()) {
        fprintf(stderr, "descbench: no file could be measured\n");
        return 1;
    }

    double cb = 0;
    Times ours = {}, cups = {}, cache = {}, floor = {};
    size_t cCached = 0;
    for (const FileTimes& t : times) {
        cb += double(t.cbText);
        ours.first += t.ours.first;
        ours.best += t.ours.best;
        cups.first += t.cups.first;
        cups.best += t.cups.best;
        if (t.cache.best > 0) {
            cache.first += t.cache.first;
            cache.best += t.cache.best;
            floor.first += t.floor.first;
            floor.best += t.floor.best;
            ++cCached;
        }
    }
    printf("files: %zu measured (%.1f MB of description text), %zu refused by a parser, %d rounds each\n",
           times.size(), cb / 1e6, cRefused, cRounds);
    double mb = cb / 1e6;
    printf("parse+compact, first round: %.1f MB/s; libcups ppdOpenFile, first round: %.1f MB/s; "
           "ratio %.2fx (target >= 3x)\n",
           mb / ours.first, mb / cups.first, cups.first / ours.first);
    printf("parse+compact, best round:  %.1f MB/s; libcups ppdOpenFile, best round:  %.1f MB/s; "
           "ratio %.2fx (target >= 5x)\n",
           mb / ours.best, mb / cups.best, cups.best / ours.best);
    if (cCached) {
        double n = double(cCached);
        printf("cache load, first round: mean %.1f us; its floor (the times of the description and the cache "
               "file, reading the cache file): mean %.1f us; ratio of the means %.2fx, median ratio per file %.2fx (target <= 2x)\n",
               cache.first / n * 1e6, floor.first / n * 1e6, cache.first / floor.first, Median(floorRatiosFirst));
        printf("cache load, best round:  mean %.1f us; its floor: mean %.1f us; ratio of the means %.2fx, "
               "median ratio per file %.2fx (target <= 2x)\n",
               cache.best / n * 1e6, floor.best / n * 1e6, cache.best / floor.best, Median(floorRatiosBest));
        printf("cache load vs parse+compact (best rounds): median %.1fx faster over %zu files (min %.1fx, "
               "max %.1fx) (target >= 10x)\n",
               Median(cacheRatios), cacheRatios.size(), *std::min_element(cacheRatios.begin(), cacheRatios.end()),
               *std::max_element(cacheRatios.begin(), cacheRatios.end()));
    }
    if (cUncached)
        printf("%zu files without a usable cache file (no FileVersion, or the folder is not writable)\n", cUncached);
    return 0;
}

#pragma GCC diagnostic pop
