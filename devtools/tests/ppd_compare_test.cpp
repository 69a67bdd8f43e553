// The description reader against libcups on a fixed sample of the vendor
// descriptions of Debian's openprinting-ppds package, extracted at test time,
// and on the sample descriptions of data/. Every difference must be of an
// expected kind (a rule of the reader).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "devtools/ppd_compare.h"

namespace {

std::vector<std::string> g_files;

class CupsComparison : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::error_code ec;
        std::filesystem::remove_all(DRV_PPD_SAMPLE_DIR, ec);
        std::string cmd = std::string("python3 '") + DRV_SOURCE_DIR + "/devtools/extract_ppds.py' '" +
                          DRV_PPD_SAMPLE_DIR + "' --sample 150";
        s_iExtract = system(cmd.c_str());
        for (auto it = std::filesystem::recursive_directory_iterator(DRV_PPD_SAMPLE_DIR, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec))
                g_files.push_back(it->path().string());
        std::sort(g_files.begin(), g_files.end());
    }
    static int s_iExtract;
};
int CupsComparison::s_iExtract = -1;

void ExpectOnlyExpectedKinds(const std::string& file, const FileComparison& cmp)
{
    for (const Difference& d : cmp.diffs)
        EXPECT_TRUE(KindInfo(d.kind).bExpected)
            << file << " [" << d.feature << "]: " << KindInfo(d.kind).pszName << ": " << d.detail;
}

TEST_F(CupsComparison, VendorSampleDiffersOnlyByRulesOfTheReader)
{
    ASSERT_EQ(s_iExtract, 0) << "extracting the sample failed (is openprinting-ppds installed?)";
    ASSERT_GE(g_files.size(), 140u);
    size_t cBoth = 0;
    for (const std::string& file : g_files) {
        FileComparison cmp = CompareDescriptionFile(file);
        cBoth += cmp.bOursLoaded && cmp.bCupsLoaded;
        ExpectOnlyExpectedKinds(file, cmp);
    }
    // Refusals are rare (over-long keywords); most files are compared.
    EXPECT_GE(cBoth, g_files.size() * 9 / 10);
}

TEST_F(CupsComparison, SampleDescriptionsAgreeWithLibcups)
{
    for (const char* pszFile : {"../data/VLN700K.PPD", "../data/XPJ5560J.PPD"}) {
        FileComparison cmp = CompareDescriptionFile(pszFile);
        EXPECT_TRUE(cmp.bOursLoaded) << pszFile;
        EXPECT_TRUE(cmp.bCupsLoaded) << pszFile;
        for (const Difference& d : cmp.diffs)
            ADD_FAILURE() << pszFile << " [" << d.feature << "]: " << KindInfo(d.kind).pszName << ": " << d.detail;
    }
}

}  // namespace
