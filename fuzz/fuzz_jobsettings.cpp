// Merges arbitrary bytes, as a caller's job settings record, into the
// defaults of a fixture description and checks what must hold for any input:
// the working record keeps its sizes and signatures, every repaired member is
// in its range, and the derived members agree with the settings (deriving
// again changes nothing). The sanitizers catch reads or writes outside the
// caller's buffer, which is allocated with exactly the input's size.
//
// Input: byte 0 selects the description and the flags, the rest is the record.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/build_config.h"
#include "ppd/description.h"
#include "ppd/lookups.h"
#include "settings/job_settings.h"

namespace {

const char* const kFixtures[] = {"full.ppd", "minimal.ppd", "copies99.ppd", "duplexcaps.ppd", "paper.ppd"};
const size_t cFixtures = sizeof(kFixtures) / sizeof(kFixtures[0]);
PrinterDescription* g_apDesc[cFixtures];

void Check(bool bOk, const char* pszWhat)
{
    if (!bOk) {
        fprintf(stderr, "invariant broken: %s\n", pszWhat);
        abort();
    }
}

template <size_t N>
bool Terminated(const char16_t (&sz)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (!sz[i])
            return true;
    return false;
}
template <size_t N>
bool Terminated(const char (&sz)[N])
{
    return memchr(sz, 0, N) != nullptr;
}

void CheckSelections(const JobSettings& js, const PrinterDescription* pDesc)
{
    WORD cDoc = pDesc ? pDesc->wDocFeatureCount : 0;
    Check(js.priv.wFeatureSelCount == (cDoc < 64 ? cDoc : 64), "selection count");
    for (WORD i = 0; i < js.priv.wFeatureSelCount; ++i) {
        DWORD cOptions = OptionCount(pDesc, FeatureAt(pDesc, i));
        BYTE bSel = js.priv.bFeatureSel[i];
        Check(cOptions == 0 ? bSel == OPTION_NONE : (bSel == OPTION_NONE || bSel < cOptions), "selection range");
    }
}

void CheckRecord(const JobSettings& js, const PrinterDescription* pDesc, bool bDerived)
{
    const JobSettingsPublic& dm = js.dm;
    Check(dm.dmSize == JS_PUBLIC_SIZE && dm.dmDriverExtra == JS_PRIVATE_SIZE, "sizes");
    Check(dm.dmSpecVersion == JS_SPEC_VERSION && dm.dmDriverVersion == g_build.wDriverVersion, "versions");
    Check(js.priv.dwSignature == JS_PRIVATE_SIGNATURE, "PRIV");
    Check(js.priv.renderBlock.dwEndSignature == JS_END_SIGNATURE, "EOSC");
    Check(js.priv.wRenderBlockOffset == 1816, "render block offset");
    Check(js.priv.renderBlock.wBlockSize == JS_RENDER_SIZE && js.priv.renderBlock.wBlockVersion == 6, "block");

    Check(dm.dmOrientation == 1 || dm.dmOrientation == 2, "orientation");
    Check(dm.dmScale >= 1 && dm.dmScale <= 1000, "scale");
    Check(dm.dmCopies >= 0 && dm.dmCopies <= 999, "copies");
    Check(dm.dmColor == 1 || (dm.dmColor == 2 && pDesc && pDesc->bColorDevice), "colour");
    Check(dm.dmDuplex >= 1 && dm.dmDuplex <= 3, "duplex");
    Check(dm.dmCollate == 0 || dm.dmCollate == 1, "collate");
    Check(dm.dmPrintQuality == int16_t(pDesc ? GetDefaultResolution(pDesc) : 300) ||
              (pDesc && FindResolutionOption(pDesc, DWORD(dm.dmPrintQuality))),
          "print quality offered");
    Check(Terminated(dm.dmFormName), "form name");
    CheckSelections(js, pDesc);

    const PrivateJobSettings& p = js.priv;
    Check(Terminated(p.szCustomName) && Terminated(p.szJobUserName) && Terminated(p.szJobName) &&
              Terminated(p.szComputerName) && Terminated(p.szLanguage) && Terminated(p.szCompanionProgram) &&
              Terminated(p.szToolAtom) && Terminated(p.szOptionIni) && Terminated(p.szCopyIni) &&
              Terminated(p.szIniData) && Terminated(p.szDefData) && Terminated(p.szMacroName) &&
              Terminated(p.stampFont.lfFaceName),
          "private texts");
    const RenderSettingsBlock& rb = p.renderBlock;
    Check(Terminated(rb.szCompanion) && Terminated(rb.szLogonUser) && Terminated(rb.szLangDll) &&
              Terminated(rb.watermark.szWatermarkText) && Terminated(rb.watermark.watermarkFont.lfFaceName),
          "render block texts");
    bool bSameName = true;
    for (size_t i = 0; i < 16 && (rb.szCompanion[i] || p.szCompanionProgram[i]); ++i)
        bSameName = bSameName && rb.szCompanion[i] == p.szCompanionProgram[i];
    Check(rb.szCompanion[0] == 0 || bSameName, "companion");

    // Derived members agree with the settings: deriving again changes nothing.
    // (The defaults fill the companion name once, before any derivation.)
    if (!bDerived)
        return;
    JobSettings again = js;
    DeriveRenderSettings(&again);
    const BYTE* pAgain = reinterpret_cast<const BYTE*>(&again);
    const BYTE* pOnce = reinterpret_cast<const BYTE*>(&js);
    for (size_t i = 0; i < sizeof(js); ++i) {
        if (pAgain[i] != pOnce[i]) {
            fprintf(stderr, "record offset %zu: %u after one derivation, %u after two\n", i, pOnce[i], pAgain[i]);
            Check(false, "derivation is stable");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (size_t i = 0; i < cFixtures; ++i) {
        char16_t szPath[512] = {};
        const char* pszDir = DRV_FIXTURE_DIR;
        size_t n = 0;
        for (const char* p = pszDir; *p && n < 400; ++p)
            szPath[n++] = char16_t(*p);
        for (const char* p = kFixtures[i]; *p && n < 510; ++p)
            szPath[n++] = char16_t(*p);
        g_apDesc[i] = BuildDescriptionFromFile(szPath);
        if (!g_apDesc[i]) {
            fprintf(stderr, "cannot load fixture %s\n", kFixtures[i]);
            abort();
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    if (cbData < 1)
        return 0;
    BYTE bSelect = pData[0];
    size_t iDesc = bSelect % (cFixtures + 1);
    const PrinterDescription* pDesc = iDesc < cFixtures ? g_apDesc[iDesc] : nullptr;
    BOOL bA4 = (bSelect & 0x40) != 0;
    BOOL bOwn = (bSelect & 0x80) != 0;

    // The caller's record in a buffer of exactly its size.
    size_t cbRecord = cbData - 1;
    BYTE* pRecord = static_cast<BYTE*>(malloc(cbRecord ? cbRecord : 1));
    if (cbRecord)
        memcpy(pRecord, pData + 1, cbRecord);

    JobSettings js;
    BuildDefaultJobSettings(&js, u"Fuzz Printer", pDesc, bA4, nullptr, bOwn);
    CheckRecord(js, pDesc, false);
    JobSettings before = js;
    int iResult = MergeJobSettings(&js, cbRecord ? pRecord : nullptr, cbRecord, pDesc, nullptr, bOwn);
    if (iResult == 0)
        Check(memcmp(&before, &js, sizeof(js)) == 0, "failed merge leaves the record");
    else
        CheckRecord(js, pDesc, cbRecord != 0);  // an absent record is not merged nor derived
    Check(memcmp(pRecord, pData + 1, cbRecord) == 0, "caller's record untouched");

    // Copy back into a buffer the size of the caller's record: nothing
    // beyond it is written, and the written record states sizes within it.
    std::vector<BYTE> out(cbRecord + 1, 0xA5);
    if (CopyToCaller(&js, cbRecord ? pRecord : nullptr, cbRecord, out.data(), cbRecord)) {
        WORD wSize, wExtra;
        memcpy(&wSize, out.data() + offsetof(JobSettingsPublic, dmSize), 2);
        memcpy(&wExtra, out.data() + offsetof(JobSettingsPublic, dmDriverExtra), 2);
        Check(size_t(wSize) + wExtra <= cbRecord, "copy fits the caller's buffer");
    }
    Check(out[cbRecord] == 0xA5, "nothing written past the caller's buffer");
    free(pRecord);
    return 0;
}
