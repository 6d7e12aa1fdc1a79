# shellcheck shell=bash disable=SC2034,SC2154 # sourced; its arrays are read through namerefs, $gen_shortcut is the rig's
# The sticks of the repair rigs, each described once and built by whichever file system's rig
# sources this file (sourced, not run). A description says what the stick holds in five words that
# every back end defines:
#
#   stick_begin NAME LABEL KIB     a new, empty volume of that size (its file: NAME plus the back
#                                  end's ending)
#   stick_mkdir PATH...            folders, parents first
#   stick_copy FILE PATH           the bytes of files/FILE as PATH on the stick
#   stick_attrib FLAGS PATH...     adds read-only (r), hidden (h) and system (s), as in "rhs", and
#                                  "not content indexed" (i), which only NTFS keeps
#   stick_end                      the volume is complete
#
# Paths are relative to the volume's root, separated by "/". The descriptions run in the rig's work
# folder with $gen_shortcut set; stick_files makes the bytes they copy, and $sid and $program name
# the shortcut worm's hiding place as the sticks and the checks share it.

sid=S-1-5-21-1482476501-1644491937-682003330-1013
program="RECYCLER\\$sid\\jwgkvsq.exe"

stick_files() {
    mkdir -p files
    printf 'MZ\220\000 this program cannot be run in DOS mode' > files/program
    printf '; generated\r\n[AutoRun]\r\nOpEn=%s\r\nshellexecute=%s\r\nshell\\open\\command=%s\r\nshell\\explore\\Command=%s\r\nUseAutoPlay=1\r\n' \
        "$program" "$program" "$program" "$program" > files/autorun.inf
    printf '\377\330\377\340 photo' > files/holiday.jpg
    printf 'Dear reader,\r\n' > files/letter.txt
    printf 'remember the milk\n' > files/notes.txt
    printf 'visible all along\n' > files/readme.txt
    printf '{guid}' > files/IndexerVolumeGuid
    printf '[.ShellClassInfo]\r\nIconResource=C:\\Windows\\System32\\imageres.dll,-113\r\n[ViewState]\r\nMode=\r\nVid=\r\nFolderType=Pictures\r\n' \
        > files/folder.ini
    printf '[.ShellClassInfo]\r\nCLSID={645FF040-5081-101B-9F08-00AA002F954E}\r\nLocalizedResourceName=@%%SystemRoot%%\\system32\\shell32.dll,-8964\r\n' \
        > files/recycle.ini
    printf '\002\000\000\000\000\000\000\000 C:\\Users\\ana\\report.docx' > files/recycle-info
    printf '[autorun]\r\nlabel=Rescue Stick\r\nicon=stick.ico\r\n' > files/label.inf
    printf '\000\000\001\000 icon' > files/stick.ico
    # A minimal PE image: the DOS header, e_lfanew at 0x3c pointing at "PE\0\0".
    printf 'MZ' > files/pe
    head -c 58 /dev/zero >> files/pe
    printf '\200\000\000\000' >> files/pe
    head -c 64 /dev/zero >> files/pe
    printf 'PE\000\000' >> files/pe
    head -c 120 /dev/zero >> files/pe
    printf '#@~^XAIAAA==@#@&9+sPw/W~x,Z.+mYn6(L+1OcJUm.raYbUoR6ks+dXkYn:W(L+1YE#@&^#~@' > files/encoded
    printf 'on error resume next\r\nset sh = createobject("wscript.shell")\r\n' > files/script
    printf 'milestones\r\n' > files/plan.txt
    printf 'PK\003\004' > files/cv.odt
    printf '[AutoRun.Amd64]\r\nopen=setup.exe\r\nicon=setup.exe,0\r\n[AutoRun]\r\nopen=sources\\SetupError.exe x64\r\n' > files/setup.inf
    printf '\353X\220SYSLINUX' > files/ldlinux.sys
    printf '\177ELF core' > files/ldlinux.c32
    printf '[Paths]\r\nWinDir=C:\\WINDOWS\r\n' > files/msdos.sys
    printf '\320\317\021\340 cache' > files/thumbs.db
    printf '\000\000\000\001Bud1' > files/ds_store
    printf '\000\005\026\007 Mac OS X' > files/appledouble
}

# The shortcut virus: autorun.inf (read-only, hidden, system) whose open=, shellexecute= and
# shell\...\command= start a hidden system program under RECYCLER\S-1-5-21-...\; two user folders
# and a user file set hidden and system, each with a shortcut of its name that starts the program
# through cmd.exe /c and then opens the item; a genuine System Volume Information. The user had
# given Photos its own icon, which Explorer keeps in a hidden and system desktop.ini inside it.
stick_infected() {
    stick_begin "$1" STICK 16384
    stick_mkdir RECYCLER "RECYCLER/$sid" Photos Documents "System Volume Information"
    stick_copy autorun.inf autorun.inf
    stick_copy program "RECYCLER/$sid/jwgkvsq.exe"
    stick_copy holiday.jpg Photos/holiday.jpg
    stick_copy letter.txt Documents/letter.txt
    stick_copy notes.txt notes.txt
    stick_copy readme.txt readme.txt
    stick_copy IndexerVolumeGuid "System Volume Information/IndexerVolumeGuid"
    stick_copy folder.ini Photos/desktop.ini
    for item in Photos Documents notes.txt; do
        "$gen_shortcut" "files/$item.lnk" --target 'C:\Windows\System32\cmd.exe' \
            --args "/c start $program & start explorer \"$item\" & exit" --icon '%SystemRoot%\System32\shell32.dll' --show 7
        stick_copy "$item.lnk" "$item.lnk"
    done
    stick_attrib rhs autorun.inf
    stick_attrib hs RECYCLER "RECYCLER/$sid" "RECYCLER/$sid/jwgkvsq.exe" Photos Documents notes.txt \
        "System Volume Information" "System Volume Information/IndexerVolumeGuid" Photos/desktop.ini
    # The user had turned off indexing for Documents, as Explorer's folder properties offer.
    stick_attrib i Documents
    stick_end
}
infected_payloads=(autorun.inf jwgkvsq.exe Photos.lnk Documents.lnk notes.txt.lnk)
infected_shown=(Photos Documents notes.txt)
infected_kept=("System Volume Information" "System Volume Information/IndexerVolumeGuid" RECYCLER readme.txt
    Photos/holiday.jpg Photos/desktop.ini Documents/letter.txt)

# A worm of the Conficker kind: an autorun.inf whose section and keys are in mixed case and whose
# lines are padded with binary junk that Windows' reader skips, starting a DLL with a made-up
# extension through "rundll32.exe .\RECYCLER\...\file.vmx,Entry", once in the case of its name on
# the stick and once in other cases; the DLL read-only, hidden and system in a folder named like a
# recycle bin of a made-up user. The user's files stay visible. stick_conficker_unlocked is the same
# stick once an antivirus or the unlock took autorun.inf away and left the DLL.
conficker_sid=S-5-3-42-2819952290-8240758988-879315005-3665
stick_conficker() {
    local dll="RECYCLER\\$conficker_sid\\jwgkvsq.vmx"
    {
        printf '\215\347\032;\336\203\321\r\n[AuToRuN]\r\n;\365\021\242\370\354\r\n'
        printf 'oPeN=rUNdLl32.eXe .\\%s,ahaezedrn\r\n;\371\244\005\r\n' "$dll"
        printf 'icOn=%%syStEmrOOt%%\\sYStEm32\\sHeLl32.Dll,4\r\nAction=Open folder to view files\r\n'
        printf 'sHeLl\\oPeN\\coMmANd=rundll32.exe .\\recycler\\%s\\JWGKVSQ.VMX,ahaezedrn\r\n' "$conficker_sid"
        printf 'shEll\\OpEn\\dEFaULt=1\r\n\202\356;\r\n'
    } > files/conficker.inf
    printf 'PK\003\004 report' > files/report.docx
    stick_begin "$1" CONFICKER 8192
    stick_mkdir RECYCLER "RECYCLER/$conficker_sid" Documents
    [ "${2:-}" = unlocked ] || stick_copy conficker.inf autorun.inf
    stick_copy pe "RECYCLER/$conficker_sid/jwgkvsq.vmx"
    stick_copy report.docx Documents/report.docx
    [ "${2:-}" = unlocked ] || stick_attrib rhs autorun.inf
    stick_attrib rhs "RECYCLER/$conficker_sid/jwgkvsq.vmx"
    stick_attrib hs RECYCLER "RECYCLER/$conficker_sid"
    stick_end
}
stick_conficker_unlocked() { stick_conficker "$1" unlocked; }
conficker_payloads=(autorun.inf jwgkvsq.vmx)
conficker_shown=()
conficker_kept=(RECYCLER Documents Documents/report.docx)
conficker_unlocked_payloads=(jwgkvsq.vmx)
conficker_unlocked_shown=()
conficker_unlocked_kept=(RECYCLER Documents Documents/report.docx)

# A rescue stick whose autorun.inf gives only a label and an icon.
stick_labelonly() {
    stick_begin "$1" RESCUE 8192
    stick_copy label.inf autorun.inf
    stick_copy stick.ico stick.ico
    stick_end
}
labelonly_payloads=() labelonly_shown=() labelonly_kept=()

# What other worm families leave, their payloads found by what they hold: a DLL under an .ini name
# started by "rundll32 file,Entry"; a script encoded for VBScript.Encode under a .doc name started
# by "wscript /e:"; a hidden VBScript whose shortcuts the user already deleted; a program named
# after the hidden folder beside it; a program in a fake recycle bin that nothing names any more.
# The user's folders are hidden and system.
stick_families() {
    stick_begin "$1" FAMILIES 16384
    stick_mkdir Project Docs RECYCLER "RECYCLER/$sid"
    stick_copy pe '~WQPHBFG.ini'
    stick_copy encoded Thesis.doc
    stick_copy script sysdriver.vbs
    stick_copy pe Docs.exe
    stick_copy pe "RECYCLER/$sid/jwgkvsq.exe"
    stick_copy plan.txt Project/plan.txt
    stick_copy cv.odt Docs/cv.odt
    "$gen_shortcut" files/Kingston.lnk --target 'C:\Windows\system32\rundll32.exe' --args '~WQPHBFG.ini,_Wsaeg' --show 7
    "$gen_shortcut" files/Project.lnk --target 'C:\Windows\system32\cmd.exe' \
        --args '/c start wscript /e:VBScript.Encode Thesis.doc & start explorer Project & exit' --show 7
    stick_copy Kingston.lnk Kingston.lnk
    stick_copy Project.lnk Project.lnk
    stick_attrib hs '~WQPHBFG.ini' Thesis.doc sysdriver.vbs Project Docs RECYCLER "RECYCLER/$sid" "RECYCLER/$sid/jwgkvsq.exe"
    stick_end
}
families_payloads=('~WQPHBFG.ini' Thesis.doc sysdriver.vbs Docs.exe jwgkvsq.exe Kingston.lnk Project.lnk)
families_shown=(Project Docs)
families_kept=(RECYCLER Project/plan.txt Docs/cv.odt)

# What clean sticks carry: a Windows installer's autorun.inf starting its visible setup, the boot
# manager hidden and system, SYSLINUX's loader and DOS's start-up files read-only, hidden and
# system, a camera folder with Explorer's hidden picture cache, macOS's hidden metadata and
# AppleDouble files, and the recycle bin of Windows Vista and later holding one deleted document
# ($R... its bytes, $I... where it came from) beside the desktop.ini that names the folder.
stick_clean() {
    stick_begin "$1" CLEAN 8192
    local bin="\$RECYCLE.BIN/S-1-5-21-3623811015-3361044348-30300820-1001"
    stick_mkdir sources DCIM DCIM/100CANON .Trashes .fseventsd "\$RECYCLE.BIN" "$bin"
    stick_copy recycle.ini "$bin/desktop.ini"
    stick_copy cv.odt "$bin/\$R7Q2X1K.docx"
    stick_copy recycle-info "$bin/\$I7Q2X1K.docx"
    stick_copy setup.inf autorun.inf
    for name in setup.exe sources/SetupError.exe bootmgr IO.SYS COMMAND.COM; do stick_copy program "$name"; done
    stick_copy ldlinux.sys ldlinux.sys
    stick_copy ldlinux.c32 ldlinux.c32
    stick_copy msdos.sys MSDOS.SYS
    stick_copy holiday.jpg DCIM/100CANON/IMG_0001.JPG
    stick_copy thumbs.db DCIM/100CANON/Thumbs.db
    stick_copy ds_store .DS_Store
    stick_copy appledouble ._IMG_0001.JPG
    stick_attrib rhs bootmgr ldlinux.sys ldlinux.c32 IO.SYS MSDOS.SYS
    stick_attrib hs DCIM/100CANON/Thumbs.db
    stick_attrib h .Trashes .fseventsd .DS_Store ._IMG_0001.JPG
    stick_attrib hs "\$RECYCLE.BIN" "$bin" "$bin/desktop.ini"
    stick_end
}
clean_payloads=() clean_shown=() clean_kept=()

# A worm that hid the user's folder with hidden alone, and items deeper inside folders with hidden
# or system, beside its own hidden program that nothing names any more.
stick_deep() {
    stick_begin "$1" DEEP 8192
    stick_mkdir Documents Documents/Reports Photos Photos/2019
    stick_copy letter.txt Documents/letter.txt
    stick_copy notes.txt Documents/Reports/q1.txt
    stick_copy holiday.jpg Photos/2019/sea.jpg
    stick_copy program Documents/svchost.exe
    stick_attrib h Documents
    stick_attrib hs Documents/Reports
    stick_attrib s Documents/Reports/q1.txt
    stick_attrib h Photos/2019 Photos/2019/sea.jpg
    stick_attrib hs Documents/svchost.exe
    stick_end
}
deep_payloads=(svchost.exe)
deep_shown=(Documents Documents/Reports Documents/Reports/q1.txt Photos/2019 Photos/2019/sea.jpg)
deep_kept=(Documents/letter.txt)

# Every stick both rigs build, in the order their checks take them.
stick_every() {
    stick_files
    stick_infected infected
    stick_conficker conficker
    stick_conficker_unlocked conficker_unlocked
    stick_labelonly labelonly
    stick_families families
    stick_clean clean
    stick_deep deep
}
