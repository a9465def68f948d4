/*
 * Builds the product's file locations under the platform's per-user and all-users application data
 * folders, each inside a company folder and then a product folder. Only the rendered-kicks and
 * user-patches folders are created, when missing, on each call; every other function returns a
 * path without touching the disk.
 */
#include "foundation/DataFolders.h"

#include "foundation/PlatformFolders.h"
#include "foundation/ProductInfo.h"

namespace vlmr
{

namespace data_folders_cpp
{
juce::File product_folder_in(const juce::File& app_data_folder)
{
    return app_data_folder.getChildFile(ProductInfo::COMPANY_FOLDER).getChildFile(ProductInfo::PRODUCT_NAME);
}

// An existing folder is returned untouched; the result of createDirectory is ignored, so the path
// comes back whether or not creation worked.
juce::File created_when_missing(const juce::File& folder)
{
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder;
}
} // namespace data_folders_cpp

juce::File user_data_dir()
{
    return data_folders_cpp::product_folder_in(platform::user_app_data_folder());
}

juce::File common_data_dir()
{
    return data_folders_cpp::product_folder_in(platform::common_app_data_folder());
}

juce::File rendered_kicks_dir()
{
    return data_folders_cpp::created_when_missing(user_data_dir().getChildFile("Rendered Kicks"));
}

juce::File user_patches_dir()
{
    return data_folders_cpp::created_when_missing(user_data_dir().getChildFile("User Patches"));
}

juce::File packs_dir()
{
    return common_data_dir().getChildFile("PACKS");
}

juce::File factory_patches_dir()
{
    return common_data_dir().getChildFile("Factory Patches");
}

juce::File init_patch_file()
{
    // The init patch name plus the patch extension, inside the factory patches folder.
    return factory_patches_dir().getChildFile(init_patch_name() + ProductInfo::PATCH_EXTENSION);
}

juce::String init_patch_name()
{
    return "INIT";
}

juce::File manual_file(bool german)
{
    return common_data_dir().getChildFile(german ? "Brimvale Handbuch.pdf" : "Brimvale Manual.pdf");
}

} // namespace vlmr
