// The BPD cache file: naming, freshness, loading, rewriting, damaged images.
#include <chrono>

#include "ppd_test_util.h"

namespace {

// Version 1.05, a PageSize with Letter first and A4 second (the default), a Duplex feature, one
// constraint and order dependency, and two fonts; the string "1.05" appears only in the
// FileVersion line, which WithVersion relies on.
const char kDescription[] =
    "*PPD-Adobe: \"4.3\"\n"
    "*FileVersion: \"1.05\"\n"
    "*NickName: \"Cache Test\"\n"
    "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n"
    "*PageSize Letter: \"l\"\n*PageSize A4/A4 Paper: \"a\"\n*CloseUI: *PageSize\n"
    "*PaperDimension A4: \"595 842\"\n"
    "*Resolution 600dpi: \"r\"\n"
    "*OpenUI *Duplex: PickOne\n*Duplex None: \"n\"\n*Duplex DuplexTumble: \"t\"\n*CloseUI: *Duplex\n"
    "*UIConstraints: *PageSize Letter *Duplex\n"
    "*OrderDependency: 10 AnySetup *PageSize\n"
    "*Font Courier: Standard \"(1)\" Standard ROM\n"
    "*Font Helvetica: Standard \"(1)\" Standard ROM\n";

std::string WithVersion(const char* pszVersion)
{
    std::string s = kDescription;
    // Replaces the only occurrence of "1.05" with the given text, keeping the quotes, so
    // WithVersion("0") yields *FileVersion: "0".
    s.replace(s.find("1.05"), 4, pszVersion);
    return s;
}

DescPtr Load(const std::filesystem::path& p, BOOL* pbFromCache)
{
    // The returned block is owned by DescPtr; pbFromCache tells whether LoadDescriptionEx took it
    // from the cache file rather than from a parse.
    return DescPtr(LoadDescriptionEx(U16Path(p).c_str(), pbFromCache));
}

std::filesystem::path CachePath(const std::filesystem::path& p)
{
    char16_t sz[1024];
    // EXPECT rather than ASSERT because this helper returns a value; a failed name leaves sz
    // unset.
    EXPECT_TRUE(CacheFileName(U16Path(p).c_str(), sz, 1024));
    return std::filesystem::path(std::u16string(sz));
}

// Sets a file's last-write time minutes back: a description nobody has just
// written (the cache file may then carry its time and skip the version read).
void SetBack(const std::filesystem::path& p, int iMinutes)
{
    // Moves the file's time back from the present, not from its current time, so calling it twice
    // with 60 and then 30 gives two different past times.
    std::filesystem::last_write_time(p, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(iMinutes));
}

// The loads below run on a description just written and on one written long
// ago, whose cache file carries its time.
const bool kSettledModes[] = {false, true};

TEST(CacheFileName, ReplacesTheLastExtension)
{
    // Only the part after the last dot of the whole path is replaced, even when that dot is in a
    // directory name (C:\DRV.1\VLN700K gives C:\DRV.BPD); a name without a dot gets .BPD appended
    // and a trailing dot keeps its place.
    struct Case {
        const char16_t* pszIn;
        const char16_t* pszOut;
    } aCases[] = {
        {u"C:\\DRV\\VLN700K.PPD", u"C:\\DRV\\VLN700K.BPD"},
        {u"C:\\DRV\\VLN700K", u"C:\\DRV\\VLN700K.BPD"},
        {u"C:\\DRV.1\\VLN700K", u"C:\\DRV.BPD"},
        {u"name.tar.ppd", u"name.tar.BPD"},
        {u"trailing.", u"trailing.BPD"},
    };
    for (const Case& c : aCases) {
        char16_t sz[64];
        ASSERT_TRUE(CacheFileName(c.pszIn, sz, 64));
        EXPECT_TRUE(std::u16string(sz) == c.pszOut);
    }
    char16_t szSmall[8];
    // ABCDEFG.BPD needs 11 characters plus the terminator, 12 in all, which does not fit in 8;
    // ABC.BPD is 7 plus the terminator and fits exactly.
    EXPECT_FALSE(CacheFileName(u"ABCDEFG.PPD", szSmall, 8)) << "no room";
    EXPECT_TRUE(CacheFileName(u"ABC.PPD", szSmall, 8));
}

TEST(Cache, SecondLoadComesFromTheCacheFileWithTheSameBlock)
{
    TempDir dir;
    auto path = dir.Write("TEST.PPD", kDescription);
    // Set to TRUE first so that the later EXPECT_FALSE shows the loader wrote the flag.
    BOOL bFromCache = TRUE;
    DescPtr p1 = Load(path, &bFromCache);
    ASSERT_TRUE(p1);
    EXPECT_FALSE(bFromCache);
    // The cache file is exactly cbSize bytes long, the block written as it is.
    std::string cache = ReadFile(CachePath(path));
    ASSERT_EQ(cache.size(), p1->cbSize);
    std::vector<BYTE> image = CacheImage(p1.get());
    EXPECT_EQ(0, memcmp(cache.data(), image.data(), image.size())) << "the file is the block, predefined refs clear";

    DescPtr p2 = Load(path, &bFromCache);
    ASSERT_TRUE(p2);
    EXPECT_TRUE(bFromCache);
    // A block read back from the cache file equals the parsed one byte for byte.
    EXPECT_EQ(0, memcmp(p1.get(), p2.get(), p1->cbSize));
    EXPECT_EQ(Str(p2.get(), p2->pNickName), "Cache Test");
    EXPECT_TRUE(PredefinedFeature(p2.get(), PREDEF_PAGESIZE));
    // Index 1 is A4, the second PageSize option, named by *DefaultPageSize.
    EXPECT_EQ(PredefinedFeature(p2.get(), PREDEF_PAGESIZE)->uDefault, 1u);
}

// Comment lines of cb bytes in all, put before the version statement.
std::string WithVersionAt(const char* pszVersion, size_t cbBefore)
{
    // Each full pad line is "*%" plus 77 dashes plus a newline, 80 bytes; a last shorter line
    // makes up the rest, so the pad is exactly cbBefore bytes unless the remainder is 1 or 2
    // bytes, which are left out (81 gives 80).
    std::string s = WithVersion(pszVersion);
    std::string pad;
    while (pad.size() + 80 < cbBefore)
        pad += "*%" + std::string(77, '-') + "\n";
    if (pad.size() + 3 <= cbBefore)
        pad += "*%" + std::string(cbBefore - pad.size() - 3, '-') + "\n";
    // Inserting before *FileVersion keeps the *PPD-Adobe line first and moves the version
    // statement back by the pad's length.
    s.insert(s.find("*FileVersion"), pad);
    return s;
}

TEST(Cache, SettledDescriptionGivesACacheFileOfItsTime)
{
    TempDir dir;
    auto path = dir.Write("TEST.PPD", kDescription);
    SetBack(path, 60);
    BOOL bFromCache = TRUE;
    DescPtr p1 = Load(path, &bFromCache);
    ASSERT_TRUE(p1);
    EXPECT_FALSE(bFromCache);
    // The first load of a settled description gives its cache file the description's last-write
    // time.
    EXPECT_TRUE(std::filesystem::last_write_time(CachePath(path)) == std::filesystem::last_write_time(path));
    DescPtr p2 = Load(path, &bFromCache);
    ASSERT_TRUE(p2);
    EXPECT_TRUE(bFromCache);
    EXPECT_EQ(0, memcmp(p1.get(), p2.get(), p1->cbSize));

    // A sound cache file of another time (an earlier driver's) that the
    // version test accepts takes the description's time on its first load.
    auto stampLess = std::filesystem::last_write_time(path) + std::chrono::minutes(5);
    std::filesystem::last_write_time(CachePath(path), stampLess);
    ASSERT_TRUE(Load(path, &bFromCache));
    EXPECT_TRUE(bFromCache);
    EXPECT_TRUE(std::filesystem::last_write_time(CachePath(path)) == std::filesystem::last_write_time(path));
}

TEST(Cache, ChangedFileVersionForcesANewParse)
{
    // The version is read from the start of the file when it is there; a
    // version whose quotes or keyword cross the first 4 KB, or after them, is
    // found as well.
    for (bool bSettled : kSettledModes) {
        // The first line is 18 bytes, so the version statement starts at 18 plus the pad: with
        // 4062 its quoted value starts at byte 4094 and the 4096 boundary falls inside it, with
        // 4075 the keyword spans bytes 4093 to 4104, and with 9000 the statement lies wholly past
        // the first 4 KB.
        for (size_t cbBefore : {size_t(0), size_t(4062), size_t(4075), size_t(9000)}) {
            TempDir dir;
            auto path = dir.Write("TEST.PPD", WithVersionAt("1.05", cbBefore));
            if (bSettled)
                SetBack(path, 60);
            BOOL bFromCache;
            ASSERT_TRUE(Load(path, &bFromCache));
            // The second load must come from the cache file written by the first.
            ASSERT_TRUE(Load(path, &bFromCache));
            EXPECT_TRUE(bFromCache) << cbBefore << " settled " << bSettled;
            dir.Write("TEST.PPD", WithVersionAt("1.06", cbBefore));
            // The new time differs from the earlier 60 minutes back, so the cache file's copied
            // time no longer matches and the changed version must be read.
            if (bSettled)
                SetBack(path, 30);  // the change gives the description another time, still long ago
            DescPtr p = Load(path, &bFromCache);
            ASSERT_TRUE(p);
            EXPECT_FALSE(bFromCache) << cbBefore << " settled " << bSettled;
            // 1.06 in units of 1/256 is 271.36, kept as 271, that is 256 plus 15.
            EXPECT_EQ(p->fxFileVersion, 256 + 15);
            ASSERT_TRUE(Load(path, &bFromCache));
            // The new parse has rewritten the cache file, so the next load uses it again.
            EXPECT_TRUE(bFromCache) << "the rewritten cache file is fresh " << cbBefore << " settled " << bSettled;
        }
    }
}

TEST(Cache, DescriptionWithoutAUsableVersionIsParsedEveryTime)
{
    struct Case {
        const char* pszName;
        std::string text;
    } aCases[] = {
        {"no FileVersion", "*NickName: \"n\"\n*PageSize A4: \"a\"\n"},
        {"version 0", WithVersion("0")},
        {"unquoted version", "*FileVersion: 1.0\n*NickName: \"n\"\n"},
    };
    for (bool bSettled : kSettledModes) {
        for (const Case& c : aCases) {
            TempDir dir;
            auto path = dir.Write("TEST.PPD", c.text);
            if (bSettled)
                SetBack(path, 60);
            BOOL bFromCache;
            ASSERT_TRUE(Load(path, &bFromCache)) << c.pszName;
            ASSERT_TRUE(Load(path, &bFromCache)) << c.pszName;
            // Even the second load parses, in both timing modes, since a cache file cannot be
            // checked against such a description.
            EXPECT_FALSE(bFromCache) << c.pszName << " settled " << bSettled;
        }
    }
}

TEST(Cache, CacheOfAnotherDescriptionFileIsNotUsed)
{
    TempDir dir;
    auto pathA = dir.Write("AAA.PPD", kDescription);
    auto pathB = dir.Write("BBB.PPD", kDescription);
    BOOL bFromCache;
    ASSERT_TRUE(Load(pathA, &bFromCache));
    // B's cache file now holds A's block, with the same version and text but A's file name.
    std::filesystem::copy_file(CachePath(pathA), CachePath(pathB));
    DescPtr p = Load(pathB, &bFromCache);
    ASSERT_TRUE(p);
    EXPECT_FALSE(bFromCache);
    // pFileName in the rebuilt block names B, showing the loader parsed B itself.
    std::u16string name = BpdWStr(p.get(), p->pFileName);
    EXPECT_TRUE(name == U16Path(pathB));
    ASSERT_TRUE(Load(pathB, &bFromCache));
    EXPECT_TRUE(bFromCache) << "rewritten for its own file";
}

// Damage that keeps the file's length and version: the loader must notice
// and rebuild, never read outside the block.
TEST(Cache, DamagedCacheFileIsRebuilt)
{
    struct Case {
        const char* pszName;
        void (*pfnDamage)(std::string& s);
    } aCases[] = {
        {"truncated by one byte", [](std::string& s) { s.pop_back(); }},
        {"shorter than the header", [](std::string& s) { s.resize(16); }},
        {"empty", [](std::string& s) { s.clear(); }},
        {"longer than cbSize", [](std::string& s) { s.append(4, '\0'); }},
        {"feature reference just below cbSize",
         [](std::string& s) {
             // A reference to the last four bytes leaves no room for a whole feature record.
             DWORD ref = DWORD(s.size() - 4);
             memcpy(&s[offsetof(PrinterDescription, pFeatures)], &ref, 4);
         }},
        {"cyclic feature list",
         [](std::string& s) {
             // The first four bytes of the first feature record are overwritten, which this case
             // takes to be its pNext field.
             DWORD first;
             memcpy(&first, &s[offsetof(PrinterDescription, pFeatures)], 4);
             // The first feature's pNext points back to itself.
             memcpy(&s[first], &first, 4);
         }},
        {"wrong format version", [](std::string& s) { s[offsetof(PrinterDescription, wVersion)] = 2; }},
    };
    for (bool bSettled : kSettledModes) {
        for (const Case& c : aCases) {
            TempDir dir;
            auto path = dir.Write("TEST.PPD", kDescription);
            if (bSettled)
                SetBack(path, 60);
            BOOL bFromCache;
            DescPtr pGood = Load(path, &bFromCache);
            ASSERT_TRUE(pGood);
            std::string cache = ReadFile(CachePath(path));
            c.pfnDamage(cache);
            // Writes straight over TEST.BPD, the cache file's name in the same directory as
            // CacheFileName gives it.
            dir.Write("TEST.BPD", cache);
            if (bSettled)  // the damaged file keeps the description's time
                std::filesystem::last_write_time(CachePath(path), std::filesystem::last_write_time(path));
            DescPtr p = Load(path, &bFromCache);
            ASSERT_TRUE(p) << c.pszName;
            EXPECT_FALSE(bFromCache) << c.pszName << " settled " << bSettled;
            // The rebuilt block must equal the undamaged one, and the cache file must be rewritten
            // at full size.
            EXPECT_EQ(0, memcmp(p.get(), pGood.get(), pGood->cbSize)) << c.pszName;
            EXPECT_EQ(ReadFile(CachePath(path)).size(), pGood->cbSize) << c.pszName << ": rewritten";
        }
    }
}

TEST(Cache, UnwritableCacheStillLoads)
{
    TempDir dir;
    auto path = dir.Write("TEST.PPD", kDescription);
    // A directory in the cache file's place makes writing it fail; each load must still parse and
    // succeed.
    std::filesystem::create_directory(CachePath(path));  // a directory where the cache file would go
    BOOL bFromCache;
    ASSERT_TRUE(Load(path, &bFromCache));
    DescPtr p = Load(path, &bFromCache);
    ASSERT_TRUE(p);
    EXPECT_FALSE(bFromCache);
    // A missing description gives no block from either the cached or the direct load.
    EXPECT_FALSE(Load(dir.path / "MISSING.PPD", &bFromCache)) << "no description file";
    EXPECT_FALSE(BuildDescriptionFromFile(U16Path(dir.path / "MISSING.PPD").c_str()));
}

TEST(Cache, EmptyFileIsNoDescriptionAndGetsNoCacheFile)
{
    TempDir dir;
    auto path = dir.Write("EMPTY.PPD", "");
    BOOL bFromCache = TRUE;
    EXPECT_FALSE(Load(path, &bFromCache));
    EXPECT_FALSE(bFromCache);
    EXPECT_FALSE(std::filesystem::exists(CachePath(path)));
    // Zero-initialised so dwKind can be checked after the call fills it.
    DescriptionFailure failure = {};
    EXPECT_FALSE(BuildDescriptionFromFile(U16Path(path).c_str(), &failure));
    // An empty file is reported as unreadable rather than as a parse failure.
    EXPECT_EQ(DWORD(DESCFAIL_UNREADABLE), failure.dwKind);
}

TEST(Cache, BuildDescriptionFromFileLeavesTheCacheAlone)
{
    TempDir dir;
    auto path = dir.Write("TEST.PPD", kDescription);
    // Parses the description without reading or writing any cache file.
    DescPtr p(BuildDescriptionFromFile(U16Path(path).c_str()));
    ASSERT_TRUE(p);
    EXPECT_TRUE(PredefinedFeature(p.get(), PREDEF_DUPLEX));
    EXPECT_FALSE(std::filesystem::exists(CachePath(path)));
}

// Checks of DescriptionFromCacheImage on hand-made damage.
class CacheImageCheck : public ::testing::Test {
public:
    void SetUp() override
    {
        // The image is taken from a block parsed from text in memory, so no files are involved.
        DescPtr p = BuildText(kDescription);
        ASSERT_TRUE(p);
        image = CacheImage(p.get());
    }
    // Reads and writes go through memcpy, so offsets need not be aligned for T.
    template <class T>
    T Get(size_t off)
    {
        T v;
        memcpy(&v, &image[off], sizeof(v));
        return v;
    }
    template <class T>
    void Put(size_t off, T v)
    {
        memcpy(&image[off], &v, sizeof(v));
    }
    bool Accepted()
    {
        DescPtr p(DescriptionFromCacheImage(image.data(), image.size()));
        return p != nullptr;
    }
    DWORD FirstFeature() { return Get<DWORD>(offsetof(PrinterDescription, pFeatures)); }
    std::vector<BYTE> image;
};

TEST_F(CacheImageCheck, SoundImageIsAccepted)
{
    EXPECT_TRUE(Accepted());
}

TEST_F(CacheImageCheck, ReferencesMustLeaveRoomForTheirRecord)
{
    // Each case changes one header field and restores the image before the next, so every refusal
    // comes from that field alone; offsets that are odd, inside the header, at or near cbSize, or
    // far past it must all be refused.
    DWORD cb = DWORD(image.size());
    struct Case {
        const char* pszName;
        size_t offField;
        DWORD dwValue;
    } aCases[] = {
        {"features at cbSize-4", offsetof(PrinterDescription, pFeatures), cb - 4},
        {"features at cbSize", offsetof(PrinterDescription, pFeatures), cb},
        {"features far out", offsetof(PrinterDescription, pFeatures), 0xFFFFFFF0},
        {"features misaligned", offsetof(PrinterDescription, pFeatures), 334},
        {"features inside the header", offsetof(PrinterDescription, pFeatures), 4},
        {"fonts at cbSize-8", offsetof(PrinterDescription, pFonts), cb - 8},
        {"constraints at cbSize-2", offsetof(PrinterDescription, pConstraints), cb - 2},
        {"order deps at cbSize", offsetof(PrinterDescription, pOrderDeps), cb},
        {"nick name at cbSize", offsetof(PrinterDescription, pNickName), cb},
        {"file name odd", offsetof(PrinterDescription, pFileName), 333},
        {"document count", offsetof(PrinterDescription, wDocFeatureCount), 7},
        {"cbSize", offsetof(PrinterDescription, cbSize), cb + 4},
    };
    for (const Case& c : aCases) {
        std::vector<BYTE> saved = image;
        // wDocFeatureCount is a WORD, written with two bytes so the field after it is left as it
        // was.
        if (c.offField == offsetof(PrinterDescription, wDocFeatureCount))
            Put<WORD>(c.offField, WORD(c.dwValue));
        else
            Put<DWORD>(c.offField, c.dwValue);
        EXPECT_FALSE(Accepted()) << c.pszName;
        image = saved;
    }
}

TEST_F(CacheImageCheck, FeatureAndOptionRecordsAreChecked)
{
    DWORD refF = FirstFeature();
    DWORD refOpt = Get<DWORD>(refF + offsetof(UiFeature, pOptions));
    // The first feature must have options for the option cases to have a record to damage.
    ASSERT_NE(refOpt, 0u);
    struct Case {
        const char* pszName;
        void (*pfn)(CacheImageCheck* p, DWORD refF, DWORD refOpt);
    } aCases[] = {
        {"option size of another kind",
         [](CacheImageCheck* p, DWORD refF, DWORD) { p->Put<DWORD>(refF + offsetof(UiFeature, cbOption), 20); }},
        {"predefined index above 17",
         [](CacheImageCheck* p, DWORD refF, DWORD) { p->Put<WORD>(refF + offsetof(UiFeature, wPredefined), 18); }},
        {"wIndex out of order",
         [](CacheImageCheck* p, DWORD refF, DWORD) { p->Put<WORD>(refF + offsetof(UiFeature, wIndex), 3); }},
        {"installable in the document group",
         [](CacheImageCheck* p, DWORD refF, DWORD) { p->Put<DWORD>(refF + offsetof(UiFeature, bInstallable), 1); }},
        {"keyword length wrong",
         [](CacheImageCheck* p, DWORD refF, DWORD) { p->Put<DWORD>(refF + offsetof(UiFeature, cchKeyword), 99); }},
        {"option cycle",
         [](CacheImageCheck* p, DWORD, DWORD refOpt) { p->Put<DWORD>(refOpt + offsetof(UiOption, pNext), refOpt); }},
        {"option before its feature",
         [](CacheImageCheck* p, DWORD refF, DWORD) { p->Put<DWORD>(refF + offsetof(UiFeature, pOptions), 336); }},
        {"option keyword missing",
         [](CacheImageCheck* p, DWORD, DWORD refOpt) { p->Put<DWORD>(refOpt + offsetof(UiOption, pKeyword), 0); }},
        {"invocation without terminator",
         [](CacheImageCheck* p, DWORD, DWORD refOpt) {
             DWORD cb = DWORD(p->image.size());
             // Four non-zero bytes at the very end of the block, with the invocation pointed at
             // them, leave no terminator before cbSize.
             p->Put<DWORD>(cb - 4, 0x41414141);
             p->Put<DWORD>(refOpt + offsetof(UiOption, pInvocation), cb - 4);
         }},
    };
    for (const Case& c : aCases) {
        std::vector<BYTE> saved = image;
        c.pfn(this, refF, refOpt);
        EXPECT_FALSE(Accepted()) << c.pszName;
        image = saved;
    }
}

// Every single-byte change is either refused or gives a block whose lists and
// arrays can be walked by the lookups.
TEST_F(CacheImageCheck, NoSingleByteChangeLeadsOutsideTheBlock)
{
    // Each byte is set in turn to 0x00, 0xFF and its value plus one (which wraps 0xFF to 0x00),
    // and restored before the next try.
    for (size_t i = 0; i < image.size(); ++i) {
        for (BYTE b : {BYTE(0x00), BYTE(0xFF), BYTE(image[i] + 1)}) {
            std::vector<BYTE> saved = image;
            image[i] = b;
            DescPtr p(DescriptionFromCacheImage(image.data(), image.size()));
            if (p) {
                DWORD c = CountItems(p.get(), p->pFeatures);
                // An accepted block must have a feature list whose length matches its two feature
                // counts.
                EXPECT_EQ(c, DWORD(p->wDocFeatureCount) + p->wPrinterFeatureCount);
                for (DWORD f = 0; f < c; ++f) {
                    const UiFeature* pF = FeatureAt(p.get(), int(f));
                    DWORD cOpt = OptionCount(p.get(), pF);
                    for (DWORD o = 0; o < cOpt; ++o)
                        IsConstrained(p.get(), int(f), int(o), 0, 0);
                }
                BYTE aSel[MAX_SELECTIONS];
                // The selection array is MAX_SELECTIONS bytes long, the size the function is given
                // room for.
                ResolveInstallableDefaults(p.get(), aSel);
            }
            image = saved;
        }
    }
}

}  // namespace
