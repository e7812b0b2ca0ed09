#pragma once

namespace ferro {

/// How urgent a load is: the lower, the sooner. Up to High a load may exceed the common limit of concurrent loads.
enum class AssetPRI {
    DownloadPRI_Necessary,
    DownloadPRI_Superlative,
    DownloadPRI_FromFile,  ///< Read inside the call that starts it.
    DownloadPRI_Layout,    ///< Likewise.
    DownloadPRI_High,
    DownloadPRI_Common,
    DownloadPRI_Low,
    DownloadPRI_VeryLow,
    DownloadPRI_Bottom,
    DownloadPRI_Max,  ///< The end of the range: a load that has to wait with it is never started.
};

enum class AssetResult { Result_Succeed = 1, Result_Error = 2 };

}  // namespace ferro
