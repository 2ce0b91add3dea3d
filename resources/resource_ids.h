/* The ids of the dialog templates and their controls, and the numbers of the texts.
   The resource scripts and the code both take them from here, so each is written
   once. Only #define lines: the resource compiler reads this file too; every one but
   MNEMONIC_TEXTS, a list of names, is a name and a number.

   A template's controls are listed together; a new control takes a number that no
   control of the launcher's templates has yet. Text n of a block has the resource id
   10000 + 1000 * block + n; a block holds TEXTS_PER_BLOCK texts. */
#ifndef LAUNCHER_RESOURCE_IDS_H
#define LAUNCHER_RESOURCE_IDS_H

/* Template 9: the main panel. */
#define IDD_PANEL 9
#define IDC_PANEL_BACKGROUND 103
#define IDC_PANEL_PLAY 1004
#define IDC_PANEL_EXIT 1006
#define IDC_PANEL_OPTIONS 1007
#define IDC_PANEL_DATA_FILES 1010
#define IDC_PANEL_SUPPORT 1029
#define IDC_PANEL_STATUS 1144

/* Template 109: the Options dialog. */
#define IDD_OPTIONS 109
#define IDC_OPTIONS_RESOLUTION 1008
#define IDC_OPTIONS_ANTIALIASING 1011
#define IDC_OPTIONS_ANISOTROPY 1012
#define IDC_OPTIONS_WINDOWED 1015
#define IDC_OPTIONS_OK 1022
#define IDC_OPTIONS_CANCEL 1023
#define IDC_OPTIONS_LOW 1033
#define IDC_OPTIONS_MEDIUM 1034
#define IDC_OPTIONS_HIGH 1035
#define IDC_OPTIONS_ULTRA 1036
#define IDC_OPTIONS_DEFAULT 1037
#define IDC_OPTIONS_ADVANCED 1038
#define IDC_OPTIONS_RESOLUTION_LABEL 1105
#define IDC_OPTIONS_ANTIALIASING_LABEL 1108
#define IDC_OPTIONS_ANISOTROPY_LABEL 1111
#define IDC_OPTIONS_DETAIL_GROUP 1120
#define IDC_OPTIONS_ADAPTER_GROUP 1123
#define IDC_OPTIONS_ASPECT_LABEL 1126
#define IDC_OPTIONS_ASPECT 1128
#define IDC_OPTIONS_BORDERLESS 1153

/* Templates 218 and 221: the advanced sheet's Detail and View distance pages. */
#define IDD_SHEET_DETAIL 218
#define IDD_SHEET_VIEW_DISTANCE 221
#define IDC_SHEET_TEXTURE 1051
#define IDC_SHEET_ACTOR_FADE 1054
#define IDC_SHEET_SHADOW_QUALITY 1062
#define IDC_SHEET_SHADOW_QUALITY_LABEL 1063
#define IDC_SHEET_DECALS 1064
#define IDC_SHEET_DECALS_LABEL 1065
#define IDC_SHEET_SHADOW_DISTANCE_LABEL 1066
#define IDC_SHEET_SHADOW_DISTANCE 1067
#define IDC_SHEET_DEPTH_OF_FIELD 1068
#define IDC_SHEET_OCCLUSION 1069
#define IDC_SHEET_GODRAYS_LABEL 1070
#define IDC_SHEET_DEBRIS 1071
#define IDC_SHEET_DEPTH_OF_FIELD_LABEL 1073
#define IDC_SHEET_OCCLUSION_LABEL 1074
#define IDC_SHEET_DEBRIS_LABEL 1075
#define IDC_SHEET_TEXTURE_LABEL 1078
#define IDC_SHEET_LIGHTING_LABEL 1089
#define IDC_SHEET_GRASS_FADE_LABEL 1090
#define IDC_SHEET_OBJECT_FADE_LABEL 1091
#define IDC_SHEET_GODRAYS 1094
#define IDC_SHEET_LIGHTING 1097
#define IDC_SHEET_ITEM_FADE_LABEL 1098
#define IDC_SHEET_REFLECTIONS 1099
#define IDC_SHEET_WETNESS 1101
#define IDC_SHEET_MOTION_BLUR 1102
#define IDC_SHEET_LENS_FLARE 1103
#define IDC_SHEET_RAIN_OCCLUSION 1104
#define IDC_SHEET_ACTOR_FADE_LABEL 1133
#define IDC_SHEET_DISTANT_DETAIL_LABEL 1134
#define IDC_SHEET_DISTANT_DETAIL 1135
#define IDC_SHEET_DETAIL_FADE_LABEL 1136
#define IDC_SHEET_DETAIL_FADE 1137
#define IDC_SHEET_GRASS_FADE 1154
#define IDC_SHEET_OBJECT_FADE 1155
#define IDC_SHEET_ITEM_FADE 1156

/* The texts of a block, by number (their English wording in brackets). */
#define TEXTS_PER_BLOCK 75
#define TEXT_OK 0
#define TEXT_CANCEL 1
#define TEXT_RESOLUTION 3
#define TEXT_ANTIALIASING 4
#define TEXT_ANISOTROPY 5
#define TEXT_DETAIL_GROUP 6
#define TEXT_ADAPTER_GROUP 7
#define TEXT_WINDOWED 9
#define TEXT_ADVANCED 10
#define TEXT_LOW 12
#define TEXT_MEDIUM 13
#define TEXT_HIGH 14
#define TEXT_ULTRA 16
#define TEXT_DEFAULT 17         /* "Reset" */
#define TEXT_SET_TO_LOW 18
#define TEXT_SET_TO_MEDIUM 19
#define TEXT_SET_TO_HIGH 20
#define TEXT_SET_TO_ULTRA 21
#define TEXT_OPTIONS 22
#define TEXT_VIDEO_SETTINGS 23  /* the presets' caption */
#define TEXT_SAMPLES 24         /* after an anisotropy level: "x" */
#define TEXT_LIST_OFF 25        /* "Off (best performance)" in the sheet's lists */
#define TEXT_LETTERBOX 26
#define TEXT_STANDARD 27        /* depth of field */
#define TEXT_WIDESCREEN 28
#define TEXT_DETAIL_PAGE 29
#define TEXT_VIEW_DISTANCE_PAGE 30
#define TEXT_NOT_INSTALLED 33
#define TEXT_NO_SOUND_DEVICE 34
#define TEXT_FXAA 35
#define TEXT_TAA 36
#define TEXT_OFF 37             /* "Off (best performance)" for anti-aliasing, anisotropy, occlusion */
#define TEXT_BOKEH 38
#define TEXT_TEXTURE 40
#define TEXT_SHADOW_QUALITY 41
#define TEXT_SHADOW_DISTANCE 42
#define TEXT_DECALS 43
#define TEXT_NONE 44
#define TEXT_LIGHTING 45
#define TEXT_GODRAYS 46
#define TEXT_DEPTH_OF_FIELD 47
#define TEXT_REFLECTIONS 48
#define TEXT_WETNESS 50
#define TEXT_RAIN_OCCLUSION 51
#define TEXT_MOTION_BLUR 52
#define TEXT_LENS_FLARE 53
#define TEXT_OBJECT_FADE 54
#define TEXT_ACTOR_FADE 55
#define TEXT_GRASS_FADE 56
#define TEXT_ITEM_FADE 57
#define TEXT_DISTANT_DETAIL 58
#define TEXT_DETAIL_FADE 59
#define TEXT_DETECTING 60
#define TEXT_WILL_DETECT 61
#define TEXT_OCCLUSION 62
#define TEXT_SSAO 63
#define TEXT_HBAO 64
#define TEXT_UNRECOGNISED_CAPTION 65
#define TEXT_UNRECOGNISED 66
#define TEXT_BORDERLESS 67
#define TEXT_ASPECT 68
#define TEXT_DEBRIS 69
#define TEXT_SHEET_TITLE 70    /* the advanced sheet's caption after the game's name */
#define TEXT_SAVE_FAILED 71    /* the path of the file follows on a line of its own */
#define TEXT_PLAY_NAME 72      /* the image buttons' names for assistive technology */
#define TEXT_SUPPORT_NAME 73
#define TEXT_EXIT_NAME 74

/* The texts of the labels, check boxes and buttons that carry a mnemonic: one letter
   marked with an ampersand, "&&" for an ampersand itself (Chinese and Japanese put the
   letter in brackets after the text, "(&T)"). OK and Cancel have none: Enter and Esc
   serve them. No other text holds an ampersand. */
#define MNEMONIC_TEXTS \
  TEXT_ASPECT, TEXT_RESOLUTION, TEXT_ANTIALIASING, TEXT_ANISOTROPY, TEXT_LOW, TEXT_MEDIUM, \
  TEXT_HIGH, TEXT_ULTRA, TEXT_DEFAULT, TEXT_ADVANCED, TEXT_WINDOWED, TEXT_BORDERLESS, \
  TEXT_TEXTURE, TEXT_SHADOW_QUALITY, TEXT_SHADOW_DISTANCE, TEXT_DECALS, TEXT_LIGHTING, \
  TEXT_GODRAYS, TEXT_DEPTH_OF_FIELD, TEXT_OCCLUSION, TEXT_DEBRIS, TEXT_REFLECTIONS, \
  TEXT_WETNESS, TEXT_RAIN_OCCLUSION, TEXT_MOTION_BLUR, TEXT_LENS_FLARE, TEXT_OBJECT_FADE, \
  TEXT_ACTOR_FADE, TEXT_GRASS_FADE, TEXT_ITEM_FADE, TEXT_DISTANT_DETAIL, TEXT_DETAIL_FADE

#endif
