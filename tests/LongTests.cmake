# Read by CTest after it has listed the runners' tests. CTest starts the tests it expects to take
# longest first, so that on a machine of few cores no long test is left running alone at the end
# while the other cores idle. A fresh build tree has no record of earlier runs to go by, so the
# tests known to run long (the sanitizer builds make them several times longer) carry a cost here,
# roughly their share of a sanitizer run. A name that no longer exists is passed over.
#
# The two real-time tests each run an audio thread beside a message thread that renders kicks, and
# they take two cores: squeezed onto cores that other tests keep busy, a sanitizer run of them
# spends many times the CPU it needs alone (its timers pile up while renders wait for a core), so
# they take many minutes where they need seconds.
set_tests_properties(RealTimeSafety.TheAudioThreadNeverAllocatesFreesOrWaitsWhileTheInstanceIsEdited
    PROPERTIES COST 1000 PROCESSORS 2)
set_tests_properties(RealTimeWithEditor.TheAudioThreadNeverAllocatesFreesOrWaitsWhileTheEditorIsUsed
    PROPERTIES COST 700 PROCESSORS 2)
set_tests_properties(
    PatchFile.ASaveLargerThanThePatchFileLimitFailsAndKeepsTheOldFile
    StateBlob.HostileBlobsAreRefusedBeforeParsingOrLoadedWithTheirNameCut
    PackInstall.RefusesPacksBeyondTheSizeLimitsBeforeWritingAnything
    TreeFileFolder.HostileFilesAreRefusedOrLoadedWithinTheLimits
    PROPERTIES COST 100)
