#pragma once

/*
    The fixed texts the editor shows about the product and the pages it opens. The web address is
    one constant for every place that opens the product's page (the header's website button and the
    About panel's link); the update page is updateBaseAddress followed by the processor's product
    identifier. The addresses are placeholders under the maker's own domain.
*/
namespace ProductInfo
{
inline constexpr const char* name = "VORNAK Pexis";
inline constexpr const char* version = "1.5.0";

inline constexpr const char* webAddress = "https://vornak.example/pexis";
inline constexpr const char* updateBaseAddress = "https://vornak.example/update/";

inline constexpr const char* versionPrefix = "Version ";
inline constexpr const char* linkText = "VORNAK.EXAMPLE/PEXIS";
inline constexpr const char* updateLabel = "UPDATE AVAILABLE";
}
