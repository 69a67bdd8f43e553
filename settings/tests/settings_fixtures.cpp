/*
 * Helpers shared by the settings tests. Descriptions are parsed from the fixtures folder once and
 * cached by name for the life of the program. Default job records are built from those
 * descriptions, caller records of chosen sizes are assembled from a job record, and platform
 * values are reset on builds that are not Windows.
 */
#include "settings_fixtures.h"

#include <cstring>
#include <map>
#include <string>

#include "core/platform.h"

const PrinterDescription* Fixture(const char* pszName)
{
    // The map never frees what it holds, and a failed parse is cached as null, so it is not tried
    // again.
    static std::map<std::string, PrinterDescription*> s_loaded;
    auto it = s_loaded.find(pszName);
    if (it != s_loaded.end())
        return it->second;
    std::u16string path = u"fixtures/";
    // Each byte is widened to one UTF-16 unit, which keeps only ASCII names intact.
    for (const char* p = pszName; *p; ++p)
        path += char16_t(*p);
    PrinterDescription* pDesc = BuildDescriptionFromFile(path.c_str());
    s_loaded[pszName] = pDesc;
    return pDesc;
}

JobSettings DefaultsFor(const char* pszFixture, BOOL bA4, BOOL bOwnPrintProcessor)
{
    JobSettings js;
    BuildDefaultJobSettings(&js, u"Test Printer", pszFixture ? Fixture(pszFixture) : nullptr, bA4, nullptr,
                            bOwnPrintProcessor);
    return js;
}

std::vector<BYTE> CallerRecord(const JobSettings& js, WORD wSize, WORD cbExtra)
{
    std::vector<BYTE> rec(size_t(wSize) + cbExtra, 0);
    // Public bytes past JS_PUBLIC_SIZE and private bytes past JS_PRIVATE_SIZE stay zero. The two
    // size fields are patched only when the record is long enough to hold the header.
    memcpy(rec.data(), &js, wSize < JS_PUBLIC_SIZE ? wSize : JS_PUBLIC_SIZE);
    size_t cbPriv = cbExtra < JS_PRIVATE_SIZE ? cbExtra : JS_PRIVATE_SIZE;
    memcpy(rec.data() + wSize, &js.priv, cbPriv);
    if (rec.size() >= JS_MIN_HEADER) {
        memcpy(rec.data() + offsetof(JobSettingsPublic, dmSize), &wSize, 2);
        memcpy(rec.data() + offsetof(JobSettingsPublic, dmDriverExtra), &cbExtra, 2);
    }
    return rec;
}

void ResetPlatformValues()
{
#ifndef _WIN32
    PlatTestClearStrings();
    PlatTestSetCountryCode(u"1");
    PlatTestSetForegroundClass(nullptr);
#endif
}
