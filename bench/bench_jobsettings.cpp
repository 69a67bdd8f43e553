// Time per job settings record: model defaults, merge of a caller's record
// and derivation of the render block, as a print-time check does for each job.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "ppd/description.h"
#include "settings/job_settings.h"

int main(int argc, char** argv)
{
    std::string path = argc > 1 ? argv[1] : DRV_BENCH_FIXTURE;
    std::u16string wpath(path.begin(), path.end());
    PrinterDescription* pDesc = BuildDescriptionFromFile(wpath.c_str());
    if (!pDesc) {
        fprintf(stderr, "cannot load %s\n", path.c_str());
        return 1;
    }

    // A caller's record with N-up, duplex and copies set, as applications pass it.
    JobSettings caller;
    BuildDefaultJobSettings(&caller, u"Bench Printer", pDesc, FALSE, nullptr, TRUE);
    caller.dm.dmCopies = 3;
    caller.dm.dmDuplex = 2;
    caller.dm.dmFields |= DM_DUPLEX;
    caller.priv.sMultiplePage = 2;

    const int kRecords = 200000;
    long lSink = 0;
    auto tStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kRecords; ++i) {
        JobSettings js;
        BuildDefaultJobSettings(&js, u"Bench Printer", pDesc, i & 1, nullptr, TRUE);
        MergeJobSettings(&js, &caller, sizeof(caller), pDesc, nullptr, TRUE);
        DeriveRenderSettings(&js);
        lSink += js.priv.renderBlock.lPosterTiles + js.dm.dmCopies;
    }
    auto tEnd = std::chrono::steady_clock::now();
    double dNs = std::chrono::duration<double, std::nano>(tEnd - tStart).count() / kRecords;
    printf("defaults + merge + derive: %.0f ns per record (%d records, %s)\n", dNs, kRecords, path.c_str());
    FreeDescription(pDesc);
    return lSink == 0 ? 2 : 0;
}
