// bpdtool: developer tool for description files and their BPD cache files.
//
//   bpdtool dump FILE       the parsed description as JSON (FILE.BPD: the cache file's block)
//   bpdtool cache FILE      loads through the cache and says where the block came from
//   bpdtool bench [-r N] FILE...
//                           parse+compact throughput and cache-load time, best of N rounds
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/platform.h"
#include "devtools/bpd_json.h"
#include "devtools/ppd_scan.h"
#include "devtools/tool_args.h"
#include "ppd/description.h"

namespace {

void Usage()
{
    fprintf(stderr,
            "usage: bpdtool dump FILE\n"
            "       bpdtool cache FILE\n"
            "       bpdtool bench [-r ROUNDS] FILE...\n");
}

// Compares the last four characters after upper-casing ASCII letters only, so "x.bpd" and "X.Bpd"
// both match; a path shorter than four characters cannot match.
bool HasBpdExtension(const std::u16string& path)
{
    if (path.size() < 4)
        return false;
    std::u16string ext = path.substr(path.size() - 4);
    for (char16_t& c : ext)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    return ext == u".BPD";
}

// Says on stderr why a description file gave no description.
void ReportParseFailure(const std::u16string& path, const DescriptionFailure& failure)
{
    // The file is mapped again so DescriptionFailureText receives the source text; when mapping
    // fails it gets null instead.
    std::string name = ToolUtf8(path);
    PlatFileView view = {};
    BOOL bRead = PlatMapFile(path.c_str(), &view);
    std::string text = DescriptionFailureText(failure, bRead ? view.pData : nullptr, view.cbData);
    fprintf(stderr, "bpdtool: %s: %s\n", name.c_str(), text.c_str());
    if (bRead)
        PlatUnmapFile(&view);
}

PrinterDescription* LoadForDump(const std::u16string& path)
{
    // Any other extension is parsed as a description file, and a failure is reported through
    // ReportParseFailure.
    if (!HasBpdExtension(path)) {
        DescriptionFailure failure = {};
        PrinterDescription* pDesc = BuildDescriptionFromFile(path.c_str(), &failure);
        if (!pDesc)
            ReportParseFailure(path, failure);
        return pDesc;
    }
    std::string name = ToolUtf8(path);
    PlatFileView view = {};
    if (!PlatMapFile(path.c_str(), &view)) {
        fprintf(stderr, "bpdtool: %s: cannot open or read the file\n", name.c_str());
        return nullptr;
    }
    // A .BPD file is taken as a cache image. The mapping is released right after this call, and
    // only the returned description is used from then on.
    PrinterDescription* pDesc = DescriptionFromCacheImage(view.pData, view.cbData);
    PlatUnmapFile(&view);
    if (!pDesc)
        fprintf(stderr, "bpdtool: %s: not a sound BPD cache file\n", name.c_str());
    return pDesc;
}

int CmdDump(const std::u16string& path)
{
    PrinterDescription* pDesc = LoadForDump(path);
    if (!pDesc)
        return 1;
    std::string json;
    AppendDescriptionJson(pDesc, &json);
    json += '\n';
    FreeDescription(pDesc);
    // The JSON is built in full and the description freed before writing. A short write or a
    // failing flush also gives status 1, so the dump is not reported as a success.
    return fwrite(json.data(), 1, json.size(), stdout) == json.size() && fflush(stdout) == 0 ? 0 : 1;
}

int CmdCache(const std::u16string& path)
{
    std::string name = ToolUtf8(path);
    char16_t szCache[1024];
    // The cache name is worked out first, so a path too long for it fails before any parse.
    if (!CacheFileName(path.c_str(), szCache, sizeof szCache / sizeof szCache[0])) {
        fprintf(stderr, "bpdtool: %s: path too long for a cache file name\n", name.c_str());
        return 1;
    }
    std::string cacheName = ToolUtf8(szCache);
    BOOL bFromCache = FALSE;
    DescriptionFailure failure = {};
    PrinterDescription* pDesc = LoadDescriptionEx(path.c_str(), &bFromCache, &failure);
    if (!pDesc) {
        ReportParseFailure(path, failure);
        return 1;
    }
    const char* pszNick = BpdStr(pDesc, pDesc->pNickName);
    printf("%s: %u bytes, nickname \"%s\"\n", name.c_str(), unsigned(pDesc->cbSize), pszNick ? pszNick : "");
    if (bFromCache) {
        printf("from the cache file %s\n", cacheName.c_str());
    } else {
        // The loader ignores write errors; look whether the file is there now.
        PlatFileView view = {};
        // The cache file counts as written only when it maps and is exactly cbSize bytes long.
        bool bWritten = PlatMapFile(szCache, &view) && view.cbData == pDesc->cbSize;
        if (view.pData)
            PlatUnmapFile(&view);
        if (bWritten)
            printf("parsed; cache file %s written\n", cacheName.c_str());
        else
            printf("parsed; cache file %s could not be written\n", cacheName.c_str());
        if (pDesc->fxFileVersion == 0)
            printf("no FileVersion: the cache file is never used for this description\n");
    }
    FreeDescription(pDesc);
    return 0;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// One line of the result table. parseSec starts at 1e30, so the first measured round always
// replaces it.
struct BenchRow {
    std::string name;
    size_t cbText;
    double parseSec;  // best round
    double cacheSec;  // best round; 0 when no cache could be used
};

int CmdBench(const std::vector<std::u16string>& paths, int cRounds)
{
    std::vector<BenchRow> rows;
    int status = 0;
    for (const std::u16string& path : paths) {
        BenchRow row = {ToolUtf8(path), 0, 1e30, 0};
        PlatFileView view = {};
        if (!PlatMapFile(path.c_str(), &view)) {
            fprintf(stderr, "bpdtool: %s: cannot open or read the file\n", row.name.c_str());
            status = 1;
            continue;
        }
        // The file is mapped only to record its size for the throughput figure.
        row.cbText = view.cbData;
        PlatUnmapFile(&view);

        bool bFailed = false;
        // Each round parses and compacts from scratch, and the shortest round is kept. A failure
        // in any round leaves the file out of the table and sets exit status 1.
        for (int r = 0; r < cRounds && !bFailed; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            DescriptionFailure failure = {};
            PrinterDescription* pDesc = BuildDescriptionFromFile(path.c_str(), &failure);
            auto t1 = std::chrono::steady_clock::now();
            if (!pDesc) {
                ReportParseFailure(path, failure);
                bFailed = true;
                break;
            }
            FreeDescription(pDesc);
            row.parseSec = std::min(row.parseSec, Seconds(t1 - t0));
        }
        if (bFailed) {
            status = 1;
            continue;
        }
        // First load writes the cache file when needed; the timed loads read it.
        BOOL bFromCache = FALSE;
        // This untimed load may parse and write the cache file, so the timed loop below measures
        // only loads from it.
        PrinterDescription* pDesc = LoadDescriptionEx(path.c_str(), &bFromCache);
        if (pDesc)
            FreeDescription(pDesc);
        double best = 1e30;
        for (int r = 0; r < cRounds; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            pDesc = LoadDescriptionEx(path.c_str(), &bFromCache);
            auto t1 = std::chrono::steady_clock::now();
            // If any timed load fails or was not served from the cache, cacheSec becomes 0 and the
            // row prints "no cache" with no ratio.
            if (!pDesc || !bFromCache) {
                if (pDesc)
                    FreeDescription(pDesc);
                best = 0;
                break;
            }
            FreeDescription(pDesc);
            best = std::min(best, Seconds(t1 - t0));
        }
        row.cacheSec = best;
        rows.push_back(row);
    }

    size_t cbTotal = 0;
    double parseTotal = 0;
    std::vector<double> ratios;
    printf("%-48s %10s %12s %12s %8s\n", "file", "bytes", "parse ms", "cache ms", "ratio");
    for (const BenchRow& row : rows) {
        cbTotal += row.cbText;
        parseTotal += row.parseSec;
        if (row.cacheSec > 0) {
            ratios.push_back(row.parseSec / row.cacheSec);
            printf("%-48s %10zu %12.3f %12.4f %8.1f\n", row.name.c_str(), row.cbText, row.parseSec * 1e3,
                   row.cacheSec * 1e3, row.parseSec / row.cacheSec);
        } else {
            printf("%-48s %10zu %12.3f %12s %8s\n", row.name.c_str(), row.cbText, row.parseSec * 1e3, "no cache",
                   "-");
        }
    }
    // Throughput uses the sum of each file's best parse time: 3 MB parsed in 0.5 s in total
    // reports 6.0 MB/s.
    if (!rows.empty() && parseTotal > 0)
        printf("parse+compact: %zu files, %.2f MB in %.3f s: %.1f MB/s (best of %d rounds)\n", rows.size(),
               cbTotal / 1e6, parseTotal, cbTotal / 1e6 / parseTotal, cRounds);
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        size_t n = ratios.size();
        // Takes the median of the sorted ratios; with an even count the two middle ones are
        // averaged, so 2, 4, 8, 10 gives 6.
        double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
        printf("cache load vs parse: median %.1fx faster over %zu files (min %.1fx, max %.1fx)\n", median, n,
               ratios.front(), ratios.back());
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    // args[0] is taken as the command and the rest as its operands.
    std::vector<std::u16string> args = ToolArguments(argc, argv);
    // Exit status 2 means wrong usage, 1 a failed file or write, and 0 success.
    if (args.size() < 2) {
        Usage();
        return 2;
    }
    const std::u16string& cmd = args[0];
    if (cmd == u"dump" && args.size() == 2)
        return CmdDump(args[1]);
    if (cmd == u"cache" && args.size() == 2)
        return CmdCache(args[1]);
    if (cmd == u"bench") {
        int cRounds = 5;
        size_t i = 1;
        // -r is recognised only straight after "bench". atoi yields 0 for text that is not a
        // number, which the check below rejects as fewer than one round.
        if (args[i] == u"-r" && i + 1 < args.size()) {
            cRounds = atoi(ToolUtf8(args[i + 1]).c_str());
            i += 2;
        }
        if (cRounds < 1 || i >= args.size()) {
            Usage();
            return 2;
        }
        // The arguments after any -r option are the files to measure.
        return CmdBench(std::vector<std::u16string>(args.begin() + std::ptrdiff_t(i), args.end()), cRounds);
    }
    Usage();
    return 2;
}
