/*
 * Checks that making and parsing barcodes follow the settings in the global Options, first with
 * the defaults and then with changed ones.
 */
#include "core/settings/shopbarcodes.h"
#include "core/settings/options.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <gtest/gtest.h>
#include <memory>

TEST(BarcodeFields, OverloadsReadTheKassaSettings)
{
    kit::SettingsScope settings;

    QString code;
    double weight = 0;
    EXPECT_EQ(MakeEAN13(57), "2000000000572");   // default prefix 20
    // Read as 22, 00012, 01250, 3: code 00012, weight 1250 / 1000 = 1.25.
    EXPECT_TRUE(ParseWeightBarcode("2200012012503", code, weight));
    EXPECT_EQ(code, "00012");
    EXPECT_DOUBLE_EQ(weight, 1.25);

    Options->SetProductBarcodePrefix(29);
    Options->SetProductWeightBarcodeShablon("PPWWWWWBBBBB");
    Options->SetProductWeightBarcodeClearLeadZeros(true);
    EXPECT_EQ(MakeEAN13(57).left(12), "290000000057");
    // Now weight precedes code: 22, 01250, 00123, 3.
    EXPECT_TRUE(ParseWeightBarcode("2201250001233", code, weight));
    EXPECT_EQ(code, "123");
    EXPECT_DOUBLE_EQ(weight, 1.25);
}
