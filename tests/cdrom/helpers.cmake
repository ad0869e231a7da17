# The controller tests watch what reaches the SPU's CD-audio input and answer
# the DMA controller's "CD transfer active" query themselves (C++ symbol names).
target_link_options(test_cdrom PRIVATE
  "LINKER:--wrap=_Z17spu_cd_audio_pushPKsi,--wrap=_Z18spu_cd_audio_resetv,--wrap=_Z25dma_cdrom_transfer_activev")
